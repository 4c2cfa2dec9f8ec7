/*
 * Checks the loudness panel's rules as plain functions, without a component or audio: values go
 * in, and texts, colours, ratios or rectangles come out. The rules build on one another, since the
 * statistics cells combine the ratios, the number formatting and the true peak colour, and the
 * target choice feeds the over-target test. Missing readings are carried as very low numbers
 * instead of optionals, so many cases probe the exact edge between a floor and the first real
 * value. Tables of cases keep each edge on its own row.
 */
#include <gtest/gtest.h>

#include "look/Palette.h"
#include "views/meter/LoudnessPanelRules.h"

#include <limits>

namespace
{
    // The minus sign U+2212, not the ASCII hyphen. An expected text typed with "-" would not
    // match.
    const juce::String minus = juce::String::charToString ((juce::juce_wchar) 0x2212);
    using R = juce::Rectangle<float>;

    // Uses a default-constructed snapshot as the state after a reset, so a changed member default
    // shows up in the StatisticsCells test.
    LoudnessSnapshot afterReset()
    {
        LoudnessSnapshot s;   // -100 everywhere, loudness range 0
        return s;
    }
}

TEST (LoudnessPanelRules, TargetsByChoice)
{
    struct Case { int index; bool has; float lufs; };
    // Only 1 to 9 carry a target; 0, 10 and -1 check that both ends of the range and a negative
    // index give no target.
    const Case cases[] {
        { 0, false, 0 }, { 1, true, -14 }, { 2, true, -14 }, { 3, true, -16 }, { 4, true, -14 }, { 5, true, -14 },
        { 6, true, -15 }, { 7, true, -8 }, { 8, true, -23 }, { 9, true, -24 }, { 10, false, 0 }, { -1, false, 0 },
    };
    for (const auto& c : cases)
    {
        const auto t = loudnessTargetLufs (c.index);
        // ASSERT leaves the test here on a mismatch, so *t below is never read from an empty
        // optional.
        ASSERT_EQ (t.has_value(), c.has) << c.index;
        if (c.has)
        {
            EXPECT_EQ (*t, c.lufs) << c.index;
        }
    }
}

TEST (LoudnessPanelRules, OverTheTarget)
{
    const auto club = loudnessTargetLufs (7);
    struct Case { float lufs; std::optional<float> target; bool over; };
    // Two strict comparisons have to hold: the reading is above -100 and above the target. The
    // target of -120 isolates the first one, since -100 is louder than -120 and still must not
    // count as over.
    const Case cases[] {
        { -7.5f, club, true },
        { -8.0f, club, false },          // equal is not over
        { -8.1f, club, false },
        { 5.0f, std::nullopt, false },   // "Off": nothing turns red
        { -100.0f, -120.0f, false },     // no reading is never over
        { -99.0f, -120.0f, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (isOverTarget (c.lufs, c.target), c.over) << c.lufs;
}

TEST (LoudnessPanelRules, NumbersAndTheirFloors)
{
    struct Case { float value, floor; juce::String text; };
    // A value has to be strictly above its floor to be printed, and the check comes before
    // rounding: -99.96 passes the floor of -100 and then rounds to 100.0 with a minus. NaN
    // compares false with every number, so a check of the form "value > floor" gives "--", while
    // "value <= floor" would let NaN through to the formatting.
    const Case cases[] {
        { -100.0f, -100.0f, "--" },
        { -140.0f, -100.0f, "--" },       // silence reads below -100
        { -99.96f, -100.0f, minus + "100.0" },
        { -14.04f, -100.0f, minus + "14.0" },
        { 0.5f, -100.0f, "0.5" },
        { -99.0f, -99.0f, "--" },         // the maxima need more than -99
        { -98.9f, -99.0f, minus + "98.9" },
        { -1000.0f, -999.0f, "--" },      // PLR / PSR without a value
        { 13.0f, -999.0f, "13.0" },
        { std::numeric_limits<float>::quiet_NaN(), -100.0f, "--" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (formatDb (c.value, c.floor), c.text) << c.value << " floor " << c.floor;
}

TEST (LoudnessPanelRules, PeakToLoudnessRatios)
{
    struct Case { float tp, integrated, shortTerm, plr, psr; };
    // Each ratio is the true peak minus a loudness: -1 - (-14) = 13 for PLR and -1 - (-10) = 9 for
    // PSR. A missing operand gives -1000, which lies below the -999 floor used for formatting and
    // so prints as "--". The two ratios fail independently, and -99.9 already counts as a reading,
    // which is why the last row gives 0 and not -1000.
    const Case cases[] {
        { -1.0f, -14.0f, -10.0f, 13.0f, 9.0f },
        { -100.0f, -14.0f, -10.0f, -1000.0f, -1000.0f },   // no true peak yet
        { -1.0f, -100.0f, -10.0f, -1000.0f, 9.0f },        // no integrated loudness yet
        { -1.0f, -14.0f, -100.0f, 13.0f, -1000.0f },
        { -99.9f, -99.9f, -99.9f, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        LoudnessSnapshot s;
        s.truePeakDb = c.tp;
        s.integratedLufs = c.integrated;
        s.shortTermLufs = c.shortTerm;
        EXPECT_NEAR (peakToLoudnessRatio (s), c.plr, 1e-4f) << c.tp << " " << c.integrated;
        EXPECT_NEAR (peakToShortTermRatio (s), c.psr, 1e-4f) << c.tp << " " << c.shortTerm;
    }
}

TEST (LoudnessPanelRules, TruePeakWarningAboveMinusOne)
{
    struct Case { float tp; juce::Colour colour; };
    // The limit is strict, and the raw value decides, not the printed one: -0.999 is a warning
    // although it rounds to 1.0 with a minus, just like the -1.0 that is not.
    const Case cases[] { { -0.9f, Palette::bad }, { -1.0f, Palette::textHi }, { -0.999f, Palette::bad },
                         { 2.0f, Palette::bad }, { -100.0f, Palette::textHi } };
    for (const auto& c : cases)
        EXPECT_EQ (truePeakColour (c.tp), c.colour) << c.tp;
}

TEST (LoudnessPanelRules, StatisticsCells)
{
    // The position of a cell is part of the contract: index 0 has to stay the true peak, because
    // the colour checks here and in the render test address it by number.
    const auto reset = loudnessStatCells (afterReset());
    const char* labels[] { "TP", "LRA", "PLR", "PSR", "M MAX", "S MAX" };
    const char* units[] { "dBTP", "LU", "dB", "dB", "LUFS", "LUFS" };
    const char* resetTexts[] { "--", "0.0", "--", "--", "--", "--" };
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (reset[(size_t) i].label, labels[i]);
        EXPECT_EQ (reset[(size_t) i].unit, units[i]);
        EXPECT_EQ (reset[(size_t) i].text, resetTexts[i]) << labels[i];
        EXPECT_EQ (reset[(size_t) i].colour, Palette::textHi) << labels[i];
    }

    // The ratios follow from the fields set here: PLR is -0.5 + 14.0 = 13.5 and PSR is -0.5 + 12.2
    // = 11.7. A true peak of -0.5 also lies above -1, so the first cell turns bad.
    LoudnessSnapshot s;
    s.truePeakDb = -0.5f;
    s.integratedLufs = -14.0f;
    s.shortTermLufs = -12.2f;
    s.loudnessRangeLu = 6.3f;
    s.momentaryMaxLufs = -9.0f;
    s.shortTermMaxLufs = -11.5f;
    const auto cells = loudnessStatCells (s);
    const juce::String texts[] { minus + "0.5", "6.3", "13.5", "11.7", minus + "9.0", minus + "11.5" };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (cells[(size_t) i].text, texts[i]) << labels[i];
    EXPECT_EQ (cells[0].colour, Palette::bad);
}

TEST (LoudnessPanelRules, StatisticsGridPlaces)
{
    // Cells run left to right, then down. Two columns of 130 px with a 16 px gap fill the width of
    // 276; three rows of 17 px start 8 px below the top, 439 + 8 = 447, and end at 498, the bottom
    // of the area.
    const R stats (0, 439, 276, 59);
    const R expected[] { { 0, 447, 130, 17 }, { 146, 447, 130, 17 }, { 0, 464, 130, 17 },
                         { 146, 464, 130, 17 }, { 0, 481, 130, 17 }, { 146, 481, 130, 17 } };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (loudnessStatCellArea (stats, i), expected[i]) << i;
}

TEST (LoudnessPanelRules, MainRowBarAndTargetMarker)
{
    // Across the row: label 18, gap 8, bar 146, gap 8, value 96, together 276. The bar is centred
    // in height, (22 - 10) / 2 = 6 px below the row's top.
    const auto boxes = LoudnessRowBoxes::forRow ({ 0, 373, 276, 22 });
    EXPECT_EQ (boxes.label, R (0, 373, 18, 22));
    EXPECT_EQ (boxes.value, R (180, 373, 96, 22));
    EXPECT_EQ (boxes.bar, R (26, 379, 146, 10));

    // "Club / DJ" (-8 LUFS) sits at four fifths of the bar.
    EXPECT_NEAR (loudnessTargetMarkerX (boxes.bar, -8.0f), 26.0f + 0.8f * 146.0f - 1.0f, 1e-4f);

    struct Case { float lufs, fraction; };
    // The fraction is (lufs + 40) / 40, limited to 0 and 1, so -20 gives 0.5. For the marker
    // above, -8 gives 0.8, and 0.8 * 146 = 116.8 px into the bar, less 1 px.
    const Case cases[] { { -40.0f, 0.0f }, { -45.0f, 0.0f }, { -20.0f, 0.5f }, { 0.0f, 1.0f }, { 3.0f, 1.0f } };
    for (const auto& c : cases)
        EXPECT_EQ (loudnessBarFraction (c.lufs), c.fraction) << c.lufs;
}

TEST (LoudnessPanelRules, MainRowColours)
{
    const auto m = LoudnessRowColours::forRow (LoudnessRow::momentary, false);
    // This literal is derived from Palette::good, so a new value there means computing it again.
    EXPECT_EQ (m.fillStart, juce::Colour (0xFF2B7A47u));   // good darkened by 0.7: channels / 1.7, truncated
    EXPECT_EQ (m.fillEnd, Palette::good);
    EXPECT_EQ (m.value, Palette::textHi);

    const auto i = LoudnessRowColours::forRow (LoudnessRow::integrated, false);
    EXPECT_EQ (i.fillStart, juce::Colour (0xFFA63BE0u));
    EXPECT_EQ (i.fillEnd, Palette::accent);
    EXPECT_EQ (i.value, Palette::accentSoft);

    // Being over the target overrides the row's own colours, also the integrated row's accent.
    for (auto row : { LoudnessRow::momentary, LoudnessRow::shortTerm, LoudnessRow::integrated })
    {
        const auto over = LoudnessRowColours::forRow (row, true);
        EXPECT_EQ (over.fillEnd, Palette::bad);
        EXPECT_EQ (over.value, Palette::bad);
    }
}

TEST (LoudnessPanelRules, ValueEndsSixPixelsLeftOfTheUnit)
{
    // The unit takes 25 + 3 = 28 px at the right, from 168 to 196. The value ends 3 px before
    // that, at 165, which leaves it 65 px.
    const auto boxes = ValueUnitBoxes::forArea ({ 100, 0, 96, 22 }, 24.2f, true);
    EXPECT_EQ (boxes.unit, R (168, 0, 28, 22));    // ceil (24.2) + 3
    EXPECT_EQ (boxes.value, R (100, 0, 65, 22));   // 3 px more of air
    // The unit text is right-aligned in its box: the value ends 6 px before the text's left edge.
    EXPECT_FLOAT_EQ (boxes.unit.getRight() - 25.0f - boxes.value.getRight(), 6.0f);

    // Without a unit the value gets the whole area, with no gap reserved.
    const auto noUnit = ValueUnitBoxes::forArea ({ 100, 0, 96, 22 }, 0.0f, false);
    EXPECT_EQ (noUnit.value, R (100, 0, 96, 22));
    EXPECT_TRUE (noUnit.unit.isEmpty());

    // The unit would need 24 + 3 = 27 px of only 10, so it is cut to the area, and the value's
    // width stops at 0 instead of going negative.
    const auto tight = ValueUnitBoxes::forArea ({ 0, 0, 10, 22 }, 24.0f, true);
    EXPECT_EQ (tight.unit.getWidth(), 10.0f);
    EXPECT_EQ (tight.value.getWidth(), 0.0f);
}
