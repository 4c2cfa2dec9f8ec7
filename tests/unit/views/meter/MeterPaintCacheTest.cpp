#include <gtest/gtest.h>

#include "look/text/MakeFont.h"
#include "look/text/TextStyles.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/views/meter/MeterTestRig.h"
#include "views/meter/TextSlots.h"
#include "views/shared/CachedLayer.h"

namespace
{
    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return -1;
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    ++count;
        return count;
    }

    template <typename Painter>
    juce::Image paintInto (int w, int h, Painter&& painter)
    {
        juce::Image image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (image);
        painter (g);
        return image;
    }
}

TEST (MeterPaintCache, TextSlotsDrawWhatDrawTextDraws)
{
    const auto font = makeFont (TextStyles::readout);
    struct Case { const char* text; juce::Rectangle<float> area; juce::Justification j; };
    const Case cases[] {
        { "-13.8", { 10.5f, 4.0f, 80.0f, 22.0f }, juce::Justification::centredRight },
        { "PEAK", { 0.0f, 30.0f, 52.0f, 18.0f }, juce::Justification::centredLeft },
        { "RMS", { 40.0f, 50.0f, 44.0f, 16.0f }, juce::Justification::centred },
        { "far too long for its box", { 0.0f, 70.0f, 30.0f, 16.0f }, juce::Justification::centredLeft },
    };

    TextSlots slots (2);
    for (const auto& c : cases)
    {
        const auto expected = paintInto (120, 100, [&] (juce::Graphics& g) {
            g.setColour (juce::Colours::white);
            g.setFont (font);
            g.drawText (c.text, c.area, c.j, false);
        });
        // Twice through the same slot: the first paint lays the text out, the second reuses it.
        for (int pass = 0; pass < 2; ++pass)
        {
            const auto drawn = paintInto (120, 100, [&] (juce::Graphics& g) {
                g.setColour (juce::Colours::white);
                slots.begin();
                slots.draw (g, c.text, font, c.area, c.j);
            });
            EXPECT_EQ (differingPixels (drawn, expected), 0) << c.text << " pass " << pass;
        }
    }

    // More texts than slots still draw.
    const auto many = paintInto (120, 100, [&] (juce::Graphics& g) {
        g.setColour (juce::Colours::white);
        slots.begin();
        for (int i = 0; i < 3; ++i)
            slots.draw (g, "X", font, { (float) i * 30.0f, 0.0f, 20.0f, 20.0f }, juce::Justification::centred);
    });
    EXPECT_GT (many.getPixelAt (70, 10).getAlpha() + many.getPixelAt (69, 10).getAlpha() + many.getPixelAt (71, 10).getAlpha(), 0);
}

TEST (MeterPaintCache, LayerIsRedrawnOnlyWhenItsSizeOrKeyChanges)
{
    CachedLayer layer;
    int renders = 0;
    auto painter = [&renders] (juce::Graphics& g)
    {
        ++renders;
        g.setColour (juce::Colours::red);
        g.fillEllipse (2.0f, 2.0f, 16.0f, 16.0f);
    };

    auto draw = [&] (juce::Rectangle<float> area, int64_t key)
    {
        return paintInto (100, 60, [&] (juce::Graphics& g) { layer.draw (g, area, key, painter); });
    };

    const auto first = draw ({ 10, 10, 20, 20 }, 1);
    EXPECT_EQ (renders, 1);
    const auto direct = paintInto (100, 60, [&] (juce::Graphics& g) {
        g.setOrigin (10, 10);
        g.setColour (juce::Colours::red);
        g.fillEllipse (2.0f, 2.0f, 16.0f, 16.0f);
    });
    EXPECT_EQ (differingPixels (first, direct), 0);

    draw ({ 10, 10, 20, 20 }, 1);
    draw ({ 50, 30, 20, 20 }, 1);   // moved: the same picture
    EXPECT_EQ (renders, 1);
    draw ({ 50, 30, 20, 20 }, 2);   // a new key
    EXPECT_EQ (renders, 2);
    draw ({ 50, 30, 24, 20 }, 2);   // a new size
    EXPECT_EQ (renders, 3);

    // A scaled context gets a picture at its own pixel scale.
    juce::Image big (juce::Image::ARGB, 200, 120, true);
    {
        juce::Graphics g (big);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        layer.draw (g, { 50, 30, 24, 20 }, 2, painter);
    }
    EXPECT_EQ (renders, 4);
    EXPECT_EQ (big.getPixelAt (2 * 60, 2 * 40), juce::Colours::red);
}

TEST (MeterPaintCache, NoStalePicturesAfterChanges)
{
    // One meter painted in one state and then another must look exactly like a meter
    // that is painted in the second state only.
    auto prepare = [] (MeterTestRig& rig)
    {
        rig.feedSine (-12.0f, 1000.0, 48000);
        rig.frames (30);
    };
    auto change = [] (MeterTestRig& rig)
    {
        rig.set ("meterScale", 2.0f);
        rig.set ("loudTarget", 3.0f);
        rig.set ("vuRef", -20.0f);
        rig.set ("channelMode", 3.0f);
        rig.frames (1);
    };

    MeterTestRig changed, fresh;
    prepare (changed);
    prepare (fresh);

    TestSupport::paintComponent (changed.meter, 276, 498);
    TestSupport::paintComponent (changed.meter, 300, 498);   // a new width moves the title's controls
    change (changed);
    change (fresh);

    const auto a = TestSupport::paintComponent (changed.meter, 276, 498);
    const auto b = TestSupport::paintComponent (fresh.meter, 276, 498);
    TestSupport::saveImage (onPanel (a), "meter_after_changes");
    EXPECT_EQ (differingPixels (a, b), 0);
}
