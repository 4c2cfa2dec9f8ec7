/*
 * Drives the whole path from audio to pixels: a test feeds a sine into the rig, runs frames, reads
 * rig.state() and paints the meter at 276 x 498 to sample single pixels of the loudness bars. The
 * order matters, because the state is only inspected after rig.frames() has run, and a painted
 * image is a snapshot that has to be taken again after each change. The sample points are fixed
 * coordinates, so a change of the row layout moves the bars away from them.
 */
#include <gtest/gtest.h>

#include "look/Palette.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/views/meter/MeterTestRig.h"
#include "views/meter/LoudnessPanelRules.h"

namespace
{
    // Compared exactly with a sampled pixel: equal means the bar is unfilled at that point,
    // different means a fill covers it.
    const juce::Colour track { 0xFF040507u };

    // Returns the first direct child that is a TextButton, or nullptr when there is none; the
    // meter keeps ownership. Another TextButton added ahead of the reset button would be picked
    // instead.
    juce::TextButton* resetButtonOf (MeterComponent& meter)
    {
        for (auto* child : meter.getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child))
                return b;
        return nullptr;
    }

    // Full layout, 276 x 498: main rows at y 373 (M), 395 (S), 417 (I), 22 px each;
    // each bar from x 26 to 172, 10 px high, 6 px below the row's top.
    constexpr int momentaryBarY = 384, integratedBarY = 428;
}

TEST (LoudnessPanelRender, AfterAResetTheStatisticsReadNoValue)
{
    MeterTestRig rig;
    rig.feedSine (-20.0f, 1000.0, 48000 * 4);
    rig.frames (2);
    {
        // These readings must be real before the reset, otherwise the "--" and -100 checks below
        // would pass without a reset. The extra scope lets the name l be used again later.
        const auto& l = rig.state().loudness;
        ASSERT_GT (l.integratedLufs, -30.0f);
        ASSERT_GT (l.truePeakDb, -21.0f);
        ASSERT_GT (l.momentaryMaxLufs, -30.0f);
    }
    auto image = TestSupport::paintComponent (rig.meter, 276, 498);
    TestSupport::saveImage (onPanel (image), "loudness_before_reset");
    // x 40 lies 14 px inside the bar that starts at 26, and y 428 is 417 + 6 + 5, the middle of
    // its height.
    EXPECT_NE (image.getPixelAt (40, integratedBarY), track);

    auto* reset = resetButtonOf (rig.meter);
    ASSERT_NE (reset, nullptr);
    ASSERT_TRUE (reset->onClick != nullptr);
    // Read before the click so that it can be compared exactly afterwards: no samples are fed in
    // between.
    const float momentary = rig.processor.loudnessMeter.momentaryLufs.load();
    reset->onClick();

    auto& meter = rig.processor.loudnessMeter;
    // No samples have been fed since the click, so the request is still pending, while the
    // integrated value already reads -100.
    EXPECT_TRUE (meter.resetRequested.load());
    EXPECT_EQ (meter.integratedLufs.load(), -100.0f);
    EXPECT_EQ (meter.momentaryLufs.load(), momentary);   // momentary and short-term are left alone

    rig.frames (1);
    const auto& l = rig.state().loudness;
    EXPECT_EQ (l.integratedLufs, -100.0f);
    EXPECT_EQ (l.momentaryMaxLufs, -100.0f);
    EXPECT_EQ (l.shortTermMaxLufs, -100.0f);
    EXPECT_EQ (l.truePeakDb, -100.0f);
    EXPECT_EQ (l.loudnessRangeLu, 0.0f);
    EXPECT_GT (l.momentaryLufs, -30.0f);

    EXPECT_EQ (formatDb (l.integratedLufs, -100.0f), "--");
    const auto cells = loudnessStatCells (l);
    for (const auto& cell : cells)
        EXPECT_EQ (cell.text, cell.label == "LRA" ? "0.0" : "--") << cell.label;
    EXPECT_EQ (cells[0].colour, Palette::textHi);

    image = TestSupport::paintComponent (rig.meter, 276, 498);
    TestSupport::saveImage (onPanel (image), "loudness_after_reset");
    EXPECT_EQ (image.getPixelAt (40, integratedBarY), track) << "the integrated bar is empty";
    EXPECT_EQ (image.getPixelAt (120, integratedBarY), track);
    EXPECT_NE (image.getPixelAt (40, momentaryBarY), track) << "the momentary bar keeps its fill";
}

TEST (LoudnessPanelRender, LouderThanTheTargetTurnsTheBarRed)
{
    MeterTestRig rig;
    rig.set ("loudTarget", 7.0f);   // Club / DJ, -8 LUFS
    rig.feedSine (-3.0f, 1000.0, 48000);
    rig.frames (1);
    ASSERT_GT (rig.state().loudness.momentaryLufs, -8.0f);
    const auto image = TestSupport::paintComponent (rig.meter, 276, 498);
    TestSupport::saveImage (onPanel (image), "loudness_over_target");

    // The momentary fill ends in bad just before the marker at four fifths of the bar (x 142.8).
    const auto end = image.getPixelAt (130, momentaryBarY);
    // x 130 is about 0.71 of the bar and the fill reaches at least 0.8, so the pixel lies inside
    // the gradient. The limits are loose because the colour there is a blend.
    EXPECT_GT (end.getRed(), 170);
    EXPECT_LT (end.getGreen(), 140);

    rig.set ("loudTarget", 0.0f);   // Off: nothing is red
    // Painted again without new samples or frames, so the target is the only thing that differs
    // from the first image.
    const auto off = TestSupport::paintComponent (rig.meter, 276, 498);
    EXPECT_LT (off.getPixelAt (130, momentaryBarY).getRed(), 120);
}
