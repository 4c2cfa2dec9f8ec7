/*
 * Draws one opaque image into two equal targets under the same graphics state, with drawImageAt
 * for the expected picture and drawOpaqueImageAt for the actual one. Each case then checks two
 * things: that the pixels are identical, and that the returned flag tells whether the direct copy
 * was taken. The patterned image shows up a shifted copy, and the mixed target shows up a copy
 * made where a blend or a clip was due.
 */
#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "views/shared/OpaqueImageCopy.h"

#include <functional>

namespace
{
    /** An opaque image of the format with a different colour at every pixel. */
    juce::Image patterned (juce::Image::PixelFormat format, int w, int h)
    {
        juce::Image image (format, w, h, false);
        // The values stay below 256 for the 24 x 17 image used here, 7 x 23 + 16 = 177 at most, so
        // nothing wraps. Green fixes y and red then fixes x, hence no two pixels are alike.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 7 + y), (juce::uint8) (y * 5), (juce::uint8) (x ^ y)));
        return image;
    }

    /** A target of the format with a translucent pattern, so that a copy and a blend differ
        wherever the drawn image would not be opaque. */
    juce::Image target (juce::Image::PixelFormat format)
    {
        // Cleared first, so the area outside both rectangles is fully transparent in an ARGB
        // target.
        juce::Image image (format, 40, 30, true);
        juce::Graphics g (image);
        g.setColour (juce::Colour (0x80336699u));
        g.fillRect (3, 2, 30, 20);
        g.setColour (juce::Colours::white);
        g.fillRect (20, 10, 15, 15);
        return image;
    }

}

// Whatever the graphics state, the picture is the one drawImageAt gives; it is copied
// straight only where the state allows it (whole-pixel translation, rectangle clips, full
// opacity, the target's own pixel format).
TEST (OpaqueImageCopy, GivesTheFrameworksPixelsAndCopiesOnlyWhereItMay)
{
    using Setup = std::function<void (juce::Graphics&)>;
    const struct Case
    {
        const char* name;
        juce::Image::PixelFormat targetFormat, imageFormat;
        int x, y;
        // Runs on both Graphics objects before drawing, so clip, transform and opacity are the
        // same for both pictures.
        Setup setup;
        // The expected return value. False does not mean that nothing was drawn: the pixels must
        // match in those cases too, so a caller has nothing left to draw. An image wholly outside
        // the target still counts as copied.
        bool copied;
    } cases[] = {
        { "at the origin", juce::Image::ARGB, juce::Image::ARGB, 0, 0, [] (juce::Graphics&) {}, true },
        { "moved", juce::Image::ARGB, juce::Image::ARGB, 5, 3, [] (juce::Graphics&) {}, true },
        { "partly outside", juce::Image::ARGB, juce::Image::ARGB, -6, 18, [] (juce::Graphics&) {}, true },
        { "wholly outside", juce::Image::ARGB, juce::Image::ARGB, 45, 0, [] (juce::Graphics&) {}, true },
        { "origin moved", juce::Image::ARGB, juce::Image::ARGB, 2, 1,
          [] (juce::Graphics& g) { g.setOrigin (7, 4); }, true },
        { "clipped to rectangles", juce::Image::ARGB, juce::Image::ARGB, 1, 1,
          [] (juce::Graphics& g) { g.reduceClipRegion (4, 3, 25, 20); g.excludeClipRegion ({ 10, 8, 6, 5 }); }, true },
        { "RGB into RGB", juce::Image::RGB, juce::Image::RGB, 3, 2,
          [] (juce::Graphics& g) { g.excludeClipRegion ({ 0, 0, 12, 9 }); }, true },
        { "clipped to a path", juce::Image::ARGB, juce::Image::ARGB, 0, 0,
          [] (juce::Graphics& g) { juce::Path p; p.addEllipse (2.0f, 2.0f, 30.0f, 20.0f); g.reduceClipRegion (p); }, false },
        { "scaled", juce::Image::ARGB, juce::Image::ARGB, 0, 0,
          [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::scale (1.5f)); }, false },
        { "half a pixel over", juce::Image::ARGB, juce::Image::ARGB, 0, 0,
          [] (juce::Graphics& g) { g.addTransform (juce::AffineTransform::translation (0.5f, 0.0f)); }, false },
        { "translucent", juce::Image::ARGB, juce::Image::ARGB, 0, 0,
          [] (juce::Graphics& g) { g.setOpacity (0.5f); }, false },
        { "RGB into ARGB", juce::Image::ARGB, juce::Image::RGB, 2, 2, [] (juce::Graphics&) {}, false },
        { "ARGB into RGB", juce::Image::RGB, juce::Image::ARGB, 2, 2, [] (juce::Graphics&) {}, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto image = patterned (c.imageFormat, 24, 17);

        auto expected = target (c.targetFormat);
        {
            juce::Graphics g (expected);
            c.setup (g);
            g.drawImageAt (image, c.x, c.y);
        }

        auto actual = target (c.targetFormat);
        bool copied = false;
        {
            // The Graphics ends with this block, before the pixels are compared.
            juce::Graphics g (actual);
            c.setup (g);
            copied = drawOpaqueImageAt (g, image, c.x, c.y);
        }

        EXPECT_EQ (copied, c.copied);
        EXPECT_TRUE (TestSupport::samePixels (actual, expected));
    }
}
