#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "views/shared/CachedLayer.h"

#include <functional>

namespace
{
    /** A target whose pixels a copy and a blend would treat apart: translucent and opaque
        parts in several colours. */
    juce::Image background()
    {
        juce::Image image (juce::Image::ARGB, 90, 70, true);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x90204080u), 0.0f, 0.0f,
                                                 juce::Colour (0xff80a040u), 90.0f, 70.0f, false));
        g.fillRect (0, 0, 90, 50);
        return image;
    }

}

// Whatever the picture holds (opaque, translucent in a small part of it, nothing at all),
// the layer draws exactly what blending the whole picture would.
TEST (CachedLayer, DrawsWhatBlendingTheWholePictureDraws)
{
    using Painter = std::function<void (juce::Graphics&)>;
    const struct Case { const char* name; Painter painter; } cases[] = {
        { "opaque", [] (juce::Graphics& g) { g.fillAll (juce::Colour (0xff102030u)); g.setColour (juce::Colours::orange); g.fillEllipse (3.0f, 4.0f, 20.0f, 9.0f); } },
        { "opaque but one column", [] (juce::Graphics& g) { g.setColour (juce::Colour (0xff305070u)); g.fillRect (1, 0, 39, 30); } },
        { "translucent everywhere", [] (juce::Graphics& g) { g.fillAll (juce::Colour (0x80ff8000u)); } },
        { "translucent in a corner", [] (juce::Graphics& g) { g.setColour (juce::Colour (0x80ff8000u)); g.fillEllipse (27.5f, 20.5f, 12.0f, 9.0f); } },
        { "one pixel", [] (juce::Graphics& g) { g.setColour (juce::Colours::white); g.fillRect (39, 29, 1, 1); } },
        { "nothing", [] (juce::Graphics&) {} },
    };
    const juce::Rectangle<float> area (13.0f, 9.0f, 40.0f, 30.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        juce::Image picture (juce::Image::ARGB, 40, 30, true);
        {
            juce::Graphics g (picture);
            c.painter (g);
        }
        auto expected = background();
        {
            juce::Graphics g (expected);
            g.drawImageAt (picture, 13, 9);
        }

        CachedLayer layer;
        for (int paint = 0; paint < 2; ++paint)   // made, then drawn from what is kept
        {
            auto actual = background();
            {
                juce::Graphics g (actual);
                layer.draw (g, area, 1, c.painter);
            }
            EXPECT_TRUE (TestSupport::samePixels (actual, expected)) << "paint " << paint;
        }
    }
}
