#include <gtest/gtest.h>

#include "look/Palette.h"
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

    /** A text painted as a component at an offset paints it: over every shade of a
        background (half of it transparent), under a clip that cuts into the text. */
    template <typename Painter>
    juce::Image paintAsChild (juce::Point<int> origin, Painter&& painter)
    {
        juce::Image image (juce::Image::ARGB, origin.x + 130, origin.y + 40, true);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF0B0D12u), (float) origin.x, 0.0f,
                                                 juce::Colour (0xFFE0C0A0u), (float) origin.x + 130.0f, 0.0f, false));
        g.fillRect (0, 0, image.getWidth(), origin.y + 12);
        g.setOrigin (origin);
        g.reduceClipRegion (0, 0, 110, 40);
        painter (g);
        return image;
    }

    struct TextCase
    {
        const char* text;
        juce::Font font;
        juce::Rectangle<float> area;
        juce::Justification justification;
        juce::Colour colour;
    };

    juce::Image drawTextAsChild (juce::Point<int> origin, const TextCase& c)
    {
        return paintAsChild (origin, [&] (juce::Graphics& g) {
            g.setColour (c.colour);
            g.setFont (c.font);
            g.drawText (c.text, c.area, c.justification, false);
        });
    }

    juce::Image drawSlotAsChild (juce::Point<int> origin, TextSlots& slots, const TextCase& c)
    {
        return paintAsChild (origin, [&] (juce::Graphics& g) {
            slots.begin();
            slots.draw (g, c.text, c.font, c.area, c.justification, c.colour);
        });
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
                slots.begin();
                slots.draw (g, c.text, font, c.area, c.j, juce::Colours::white);
            });
            EXPECT_EQ (differingPixels (drawn, expected), 0) << c.text << " pass " << pass;
        }
    }

    // More texts than slots still draw.
    const auto many = paintInto (120, 100, [&] (juce::Graphics& g) {
        slots.begin();
        for (int i = 0; i < 3; ++i)
            slots.draw (g, "X", font, { (float) i * 30.0f, 0.0f, 20.0f, 20.0f }, juce::Justification::centred, juce::Colours::white);
    });
    EXPECT_GT (many.getPixelAt (70, 10).getAlpha() + many.getPixelAt (69, 10).getAlpha() + many.getPixelAt (71, 10).getAlpha(), 0);
}

TEST (MeterPaintCache, TextPicturesDrawWhatDrawTextDraws)
{
    // Painted alike a few times, a text goes as its picture. Tight and kerned glyphs share
    // pixels; a large and an odd move, half pixels and a translucent colour; some texts are
    // cut by the clip or run past their box.
    const auto readout = makeFont (TextStyles::readout);
    const auto label = makeFont (TextStyles::segmentLabel);
    const auto large = makeFont (TextStyles::readoutLarge);
    const TextCase cases[] {
        { "-13.8", readout, { 10.5f, 4.0f, 80.0f, 22.0f }, juce::Justification::centredRight, juce::Colour (0xFFF2F4F7u) },
        { "AVATAR WAVY", label, { 0.3f, 2.25f, 120.0f, 16.0f }, juce::Justification::centredLeft, juce::Colour (0xFF949DABu) },
        { "MWAVWM", makeFont (TextStyle { FontFace::displayBold, 14.0f, 16.0f, 0.0f, Palette::text, false }).withExtraKerningFactor (-0.12f),
          { 7.0f, 20.0f, 80.0f, 14.0f }, juce::Justification::centred, juce::Colour (0xFFD8DDE5u).withAlpha ((juce::uint8) 170) },
        { "LUFS", label, { 31.0f, 3.0f, 40.0f, 14.0f }, juce::Justification::centredRight, juce::Colour (0xFF949DABu).withAlpha ((juce::uint8) 200) },
        { "-23.4", large, { 60.7f, 18.6f, 50.0f, 22.0f }, juce::Justification::centredRight, juce::Colour (0xFFFF4D5Au) },
        { "far too long for its box", readout, { 2.0f, 11.0f, 70.0f, 16.0f }, juce::Justification::centredLeft, juce::Colour (0xFF2BD47Au) },
    };

    for (const auto& c : cases)
        for (auto origin : { juce::Point<int> (0, 0), juce::Point<int> (917, 391), juce::Point<int> (1001, 77) })
        {
            const auto expected = drawTextAsChild (origin, c);
            TextSlots slots (1);
            for (int pass = 0; pass < 6; ++pass)
                EXPECT_EQ (differingPixels (drawSlotAsChild (origin, slots, c), expected), 0)
                    << c.text << " at " << origin.toString() << " pass " << pass;
        }

    // Only whole-pixel moves keep a glyph's pixels: cut-off 1/256 steps that a float keeps
    // far away, and no half pixel in y.
    struct Position { float x, y; bool safe; };
    for (auto p : { Position { 10.0f, 12.3f, true }, Position { 10.25f, 7.0f, true }, Position { 3.1f, 9.9f, true },
                    Position { 10.3f, 12.5f, false }, Position { 0.1f + 255.0f / 256.0f, 3.2f, true },
                    Position { 7.0f + 100.01f / 256.0f, 1.0f, false }, Position { 7.0f + 100.0f / 256.0f + 1.0f / 4096.0f, 1.0f, true },
                    Position { 20.0f + 3.97f / 256.0f, 5.0f, false } })
        EXPECT_EQ (TextSlots::movesByWholePixels (p.x, p.y), p.safe) << p.x << ", " << p.y;
}

TEST (MeterPaintCache, TextPicturesFollowTheirText)
{
    // A text kept as a picture and then drawn otherwise (new text, colour, font, box or
    // alignment) draws what drawText draws at once.
    const auto readout = makeFont (TextStyles::readout);
    const TextCase kept { "-13.8", readout, { 10.0f, 4.0f, 80.0f, 22.0f }, juce::Justification::centredRight, juce::Colour (0xFFF2F4F7u) };
    auto changed = [&kept] (auto change) { auto c = kept; change (c); return c; };
    const TextCase changes[] {
        changed ([] (TextCase& c) { c.text = "-13.9"; }),
        changed ([] (TextCase& c) { c.colour = juce::Colour (0xFFFF4D5Au); }),
        changed ([] (TextCase& c) { c.font = makeFont (TextStyles::readoutLarge); }),
        changed ([] (TextCase& c) { c.area = c.area.translated (0.0f, 1.0f); }),
        changed ([] (TextCase& c) { c.justification = juce::Justification::centredLeft; }),
    };

    const juce::Point<int> origin (301, 40);
    for (const auto& c : changes)
    {
        TextSlots slots (1);
        for (int pass = 0; pass < 6; ++pass)
            drawSlotAsChild (origin, slots, kept);
        EXPECT_EQ (differingPixels (drawSlotAsChild (origin, slots, c), drawTextAsChild (origin, c)), 0) << c.text;
        // Back to the first text, it is drawn as that again.
        EXPECT_EQ (differingPixels (drawSlotAsChild (origin, slots, kept), drawTextAsChild (origin, kept)), 0) << c.text;
    }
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

    struct Case { std::vector<int> widthsBefore; const char* name; };
    const Case cases[] {
        { { 276, 300 }, "meter_after_changes" },   // a new width moves the title's controls
        { std::vector<int> (6, 276), "meter_pictures_after_changes" },   // texts kept as pictures by then
    };

    for (const auto& c : cases)
    {
        MeterTestRig changed, fresh;
        prepare (changed);
        prepare (fresh);

        for (int width : c.widthsBefore)
            TestSupport::paintComponent (changed.meter, width, 498);
        change (changed);
        change (fresh);

        const auto a = TestSupport::paintComponent (changed.meter, 276, 498);
        const auto b = TestSupport::paintComponent (fresh.meter, 276, 498);
        TestSupport::saveImage (onPanel (a), c.name);
        EXPECT_EQ (differingPixels (a, b), 0) << c.name;
    }
}
