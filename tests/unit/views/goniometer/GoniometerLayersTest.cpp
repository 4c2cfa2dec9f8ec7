/*
 * Compares two image shortcuts with the plain drawing they stand in for, pixel by pixel. The fade
 * is run beside the framework's own alpha multiply on a copy of one random picture, and its
 * returned rectangle is checked against a scan of the faded pixels. The band drawing is compared
 * with drawing the whole panel image over the same backdrop.
 */
#include <gtest/gtest.h>

#include "look/panels/PanelPainters.h"
#include "tests/support/TestSupport.h"
#include "views/goniometer/ImageFade.h"
#include "views/shared/OpaqueBandImage.h"

namespace
{
    // The fixed seed makes a failing picture repeatable, and the random alphas cover partly
    // transparent, overlapping pixels as well as the untouched clear ones.
    juce::Image randomTrace (int w, int h, int seed)
    {
        juce::Image image (juce::Image::ARGB, w, h, true, juce::NativeImageType());
        juce::Random rng (seed);
        juce::Graphics g (image);
        for (int i = 0; i < 300; ++i)
        {
            g.setColour (juce::Colour ((juce::uint32) rng.nextInt()).withAlpha (rng.nextFloat()));
            g.fillEllipse (rng.nextFloat() * (float) w, rng.nextFloat() * (float) h, 3.0f, 3.0f);
        }
        return image;
    }
}

TEST (GoniometerLayers, FadeMatchesTheFrameworksAlphaMultiplyAndFindsWhatIsLit)
{
    // The amount 0 clears every pixel, so the scan below finds nothing and the returned rectangle
    // must equal a default, empty one.
    for (const float amount : { 0.7f, 0.8485f, 0.97f, 0.0f })
    {
        auto ours = randomTrace (90, 60, 7);
        // An Image is a shared handle, so a plain assignment would let both fades work on the same
        // pixels.
        auto framework = ours.createCopy();

        const auto lit = fadeImage (ours, amount);
        framework.multiplyAllAlphas (amount);
        EXPECT_TRUE (TestSupport::samePixels (ours, framework)) << amount;

        // Nothing outside the lit rectangle holds a pixel, and its edges do.
        juce::Rectangle<int> expected;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 90; ++x)
                if (framework.getPixelAt (x, y).getARGB() != 0)
                    expected = expected.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : expected.getUnion ({ x, y, 1, 1 });
        EXPECT_EQ (lit, expected) << amount;
    }

    // Within an area: the pixels outside it are left as they are.
    const auto original = randomTrace (90, 60, 8);
    auto ours = original.createCopy();
    auto framework = original.createCopy();
    const juce::Rectangle<int> area (10, 5, 40, 30);
    const auto lit = fadeImage (ours, 0.5f, area);
    // The framework fades the whole copy, so it serves as the reference only for x 10 to 49 and y
    // 5 to 34; elsewhere the original does.
    framework.multiplyAllAlphas (0.5f);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 90; ++x)
        {
            const auto expected = area.contains (x, y) ? framework.getPixelAt (x, y) : original.getPixelAt (x, y);
            if (ours.getPixelAt (x, y) != expected)
                FAIL() << x << ", " << y;
        }
    EXPECT_TRUE (area.contains (lit));

    juce::Image clear (juce::Image::ARGB, 8, 8, true);
    EXPECT_TRUE (fadeImage (clear, 0.5f).isEmpty());
}

TEST (GoniometerLayers, OpaqueBandDrawsTheSamePixelsAsTheWholeImage)
{
    // A panel background: transparent rounded corners above and below an opaque band.
    juce::Image panel (juce::Image::ARGB, 120, 70, true, juce::NativeImageType());
    {
        juce::Graphics g (panel);
        drawPanelBackground (g, panel.getBounds().toFloat());
        g.setColour (juce::Colours::white.withAlpha (0.3f));
        g.drawEllipse (20.0f, 10.0f, 50.0f, 50.0f, 1.0f);
    }

    const OpaqueBandImage bands (panel);
    // Without a large opaque area the comparison below could pass while hardly using the band.
    EXPECT_GT (bands.getOpaqueArea().getHeight(), 40);
    EXPECT_GT (bands.getOpaqueArea().getWidth(), 110);

    // The second backdrop is translucent, so the result's alpha has to match too, not just its
    // colour.
    for (const auto backdrop : { juce::Colour (0xFF203040u), juce::Colour (0x60A0B0C0u) })
    {
        juce::Image expected (juce::Image::ARGB, 140, 90, true), actual (juce::Image::ARGB, 140, 90, true);
        for (auto* image : { &expected, &actual })
            juce::Graphics (*image).fillAll (backdrop);

        {
            juce::Graphics g (expected);
            g.drawImageAt (panel, 7, 9);
        }
        {
            juce::Graphics g (actual);
            bands.draw (g, 7, 9);
        }
        EXPECT_TRUE (TestSupport::samePixels (expected, actual)) << backdrop.toString();
    }
}
