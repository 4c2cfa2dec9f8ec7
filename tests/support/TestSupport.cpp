/*
 * Renders components without a window and checks or stores the resulting pixels. paintComponent
 * paints into a fresh transparent image that samePixels can compare with another. SentinelFrame
 * instead paints into a sub-image sharing pixels with a larger bordered one, so borderUntouched
 * can tell afterwards whether anything was written outside. saveImage puts a picture into the
 * folder that artifactDirectory resolves and creates.
 */
#include "tests/support/TestSupport.h"

namespace TestSupport
{
    bool samePixels (const juce::Image& a, const juce::Image& b)
    {
        // Different sizes end it here, so the loops may index b with a's coordinates.
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    juce::Image paintComponent (juce::Component& component, int width, int height)
    {
        component.setBounds (0, 0, width, height);
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        // The true makes the component's own alpha be ignored, so a faded component is still
        // painted at full strength.
        component.paintEntireComponent (g, true);
        return image;
    }

    SentinelFrame::SentinelFrame (int width, int height, int borderWidth)
        : border (borderWidth),
          whole (juce::Image::ARGB, width + 2 * borderWidth, height + 2 * borderWidth, false, juce::SoftwareImageType())
    {
        whole.clear (whole.getBounds(), juce::Colour (sentinel));
        const juce::Rectangle<int> area (border, border, width, height);
        whole.clear (area);
        // The clipped image refers to the same pixels instead of copying them. With width 100 and
        // border 8 the whole is 116 wide and inner covers columns 8 to 107.
        inner = whole.getClippedImage (area);
    }

    void SentinelFrame::paint (juce::Component& component)
    {
        component.setBounds (0, 0, inner.getWidth(), inner.getHeight());
        juce::Graphics g (inner);
        component.paintEntireComponent (g, true);
    }

    bool SentinelFrame::borderUntouched() const
    {
        const juce::Rectangle<int> area (border, border, inner.getWidth(), inner.getHeight());
        for (int y = 0; y < whole.getHeight(); ++y)
            for (int x = 0; x < whole.getWidth(); ++x)
                if (! area.contains (x, y) && whole.getPixelAt (x, y).getARGB() != sentinel)
                    return false;
        return true;
    }

    int SentinelFrame::paintedPixels() const
    {
        int n = 0;
        for (int y = 0; y < inner.getHeight(); ++y)
            for (int x = 0; x < inner.getWidth(); ++x)
                n += inner.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;
        return n;
    }

    juce::File artifactDirectory()
    {
        // The environment variable wins over the folder compiled in under the same name.
        juce::File dir (juce::SystemStats::getEnvironmentVariable ("KAVELO_ARTIFACT_DIR", KAVELO_ARTIFACT_DIR));
        dir.createDirectory();
        return dir;
    }

    juce::File saveImage (const juce::Image& image, const juce::String& name, bool force)
    {
        if (! force && juce::SystemStats::getEnvironmentVariable ("KAVELO_SAVE_IMAGES", {}).isEmpty())
            return {};

        auto file = artifactDirectory().getChildFile (name.endsWithIgnoreCase (".png") ? name : name + ".png");
        // FileOutputStream appends to an existing file, so an old picture has to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        if (out.openedOk() && png.writeImageToStream (image, out))
            return file;
        return {};
    }
}
