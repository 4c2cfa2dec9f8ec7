#include "tests/support/TestSupport.h"

namespace TestSupport
{
    juce::Image paintComponent (juce::Component& component, int width, int height)
    {
        component.setBounds (0, 0, width, height);
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        component.paintEntireComponent (g, true);
        return image;
    }

    juce::File artifactDirectory()
    {
        juce::File dir (juce::SystemStats::getEnvironmentVariable ("KAVELO_ARTIFACT_DIR", KAVELO_ARTIFACT_DIR));
        dir.createDirectory();
        return dir;
    }

    juce::File saveImage (const juce::Image& image, const juce::String& name, bool force)
    {
        if (! force && juce::SystemStats::getEnvironmentVariable ("KAVELO_SAVE_IMAGES", {}).isEmpty())
            return {};

        auto file = artifactDirectory().getChildFile (name.endsWithIgnoreCase (".png") ? name : name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        if (out.openedOk() && png.writeImageToStream (image, out))
            return file;
        return {};
    }
}
