/*
 * Checks the geometry, texts and bar selection behind the meter's drawing, without painting
 * anything. The height given to MeterLayout decides which rows exist, and a row that is left out
 * has an empty area, so isEmptyArea is how the tests tell whether it is there. The bar area then
 * feeds LevelBarGeometry, which places the columns and their fills, and LevelBarSet picks from a
 * MeterState what each column shows. Coordinates grow downwards, so a louder level means a smaller
 * y.
 */
#include <gtest/gtest.h>

#include "views/meter/LevelBar.h"
#include "views/meter/MeterDrawingRules.h"
#include "views/meter/MeterLayout.h"
#include "views/meter/MeterState.h"

namespace
{
    // The labels use the sign U+2212, so expected texts are built with it and not with a hyphen.
    const juce::String minus = juce::String::charToString ((juce::juce_wchar) 0x2212);
    using R = juce::Rectangle<float>;
}

TEST (MeterLayoutRules, RowsAppearByHeight)
{
    struct Case { float h; bool vu, readout, loudness; R bars; };
    // Each pair of heights one pixel apart pins a threshold: 240 for the readout, 380 for the VU
    // and 430 for the loudness rows. The bars get what is left: 240 - 78 = 162, then 380 - 170 =
    // 210. At 430 the loudness rows and their gap take 157 px, so the bars shrink from 259 to 103
    // although the meter grew.
    const Case cases[] {
        { 239.0f, false, false, false, { 0, 0, 276, 239 } },
        { 240.0f, false, true,  false, { 0, 78, 276, 162 } },
        { 379.0f, false, true,  false, { 0, 78, 276, 301 } },
        { 380.0f, true,  true,  false, { 0, 170, 276, 210 } },
        { 429.0f, true,  true,  false, { 0, 170, 276, 259 } },
        { 430.0f, true,  true,  true,  { 0, 170, 276, 103 } },
    };
    for (const auto& c : cases)
    {
        const auto l = MeterLayout::forSize (276.0f, c.h);
        EXPECT_EQ (! isEmptyArea (l.vuArea), c.vu) << c.h;
        EXPECT_EQ (! isEmptyArea (l.readoutArea), c.readout) << c.h;
        EXPECT_EQ (! isEmptyArea (l.loudnessTitleArea), c.loudness) << c.h;
        EXPECT_EQ (! isEmptyArea (l.loudnessMainArea), c.loudness) << c.h;
        EXPECT_EQ (! isEmptyArea (l.loudnessStatsArea), c.loudness) << c.h;
        EXPECT_EQ (l.barArea, c.bars) << c.h;
    }
}

TEST (MeterLayoutRules, FullLayoutAreas)
{
    // Above the bars lie 84 + 8 + 70 + 8 = 170 px, below them 8 + 24 + 66 + 59 = 157 px, so the
    // bars get 498 - 170 - 157 = 171.
    const auto l = MeterLayout::forSize (276.0f, 498.0f);
    EXPECT_EQ (l.vuArea, R (0, 0, 276, 84));
    EXPECT_EQ (l.readoutArea, R (0, 92, 276, 70));
    EXPECT_EQ (l.barArea, R (0, 170, 276, 171));
    EXPECT_EQ (l.loudnessTitleArea, R (0, 349, 276, 24));
    EXPECT_EQ (l.loudnessMainArea, R (0, 373, 276, 66));
    EXPECT_EQ (l.loudnessStatsArea, R (0, 439, 276, 59));

    // The controls are placed from the right: the button starts at 276 - 62 = 214, and the box
    // ends 6 px before it, at 208. Both are 22 px high in a 24 px row, hence 1 px below its top.
    const auto controls = LoudnessControlBounds::forTitleRow (l.loudnessTitleArea);
    EXPECT_EQ (controls.resetButton, juce::Rectangle<int> (214, 350, 62, 22));
    EXPECT_EQ (controls.targetBox, juce::Rectangle<int> (104, 350, 104, 22));
}

TEST (MeterLayoutRules, UnusedAreasAreEmpty)
{
    // A zero width or a zero height is enough to make an area count as unused.
    EXPECT_TRUE (isEmptyArea ({}));
    EXPECT_TRUE (isEmptyArea (R (0, 0, 10, 0)));
    EXPECT_TRUE (isEmptyArea (R (5, 5, 0, 10)));
    EXPECT_FALSE (isEmptyArea (R (0, 0, 1, 1)));
}

TEST (MeterDrawingRules, VuNeedleTable)
{
    struct Case { float db, degrees; };
    // The needle is linear between uneven support points, so the cases include points halfway
    // between them: -8.5 lies between -10 (-30 degrees) and -7 (-20 degrees) and gives -25.
    // Outside -20 to 3 the angle stays at its end value.
    const Case cases[] {
        { -40.0f, -50.0f }, { -20.0f, -50.0f }, { -15.0f, -40.0f }, { -10.0f, -30.0f }, { -8.5f, -25.0f },
        { -7.0f, -20.0f },  { -6.0f, -15.5f },  { -5.0f, -11.0f },  { -4.0f, -6.0f },   { -3.0f, -1.0f },
        { -1.5f, 6.5f },    { 0.0f, 14.0f },    { 1.5f, 27.0f },    { 3.0f, 40.0f },    { 3.1f, 40.0f },
        { 50.0f, 40.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (vuNeedleTable (c.db), c.degrees, 1e-4f) << c.db;
}

TEST (MeterDrawingRules, VuTexts)
{
    struct Case { float db; juce::String label; };
    // Positive marks carry a plus sign, zero carries none.
    const Case cases[] { { -20.0f, minus + "20" }, { -3.0f, minus + "3" }, { 0.0f, "0" }, { 3.0f, "+3" } };
    for (const auto& c : cases)
        EXPECT_EQ (vuTickLabel (c.db), c.label) << c.db;

    EXPECT_EQ (vuReferenceText (-18.0f), "0 VU = " + minus + "18 dBFS");
    EXPECT_EQ (vuReferenceText (-6.0f), "0 VU = " + minus + "6 dBFS");
}

TEST (MeterDrawingRules, VuPointsAroundThePivot)
{
    const juce::Point<float> pivot (100.0f, 200.0f);
    // Straight up means a smaller y: 200 - 110 = 90.
    const auto up = vuPointAt (pivot, 0.0f, 110.0f);
    EXPECT_NEAR (up.x, 100.0f, 1e-4f);
    EXPECT_NEAR (up.y, 90.0f, 1e-4f);
    const auto right = vuPointAt (pivot, 90.0f, 50.0f);   // clockwise from straight up
    EXPECT_NEAR (right.x, 150.0f, 1e-4f);
    EXPECT_NEAR (right.y, 200.0f, 1e-4f);
}

TEST (MeterDrawingRules, KTwentyScaleLabels)
{
    const float marks[] { 0.0f, -12.0f, -24.0f, -36.0f, -48.0f, -60.0f };
    const juce::String normal[] { "0", minus + "12", minus + "24", minus + "36", minus + "48", minus + "60" };
    // The label is the mark plus the K offset: -12 + 20 = 8 and -24 + 20 = -4. Unlike the VU
    // ticks, positive values get no plus sign here.
    const juce::String k20[] { "20", "8", minus + "4", minus + "16", minus + "28", minus + "40" };
    const juce::String k14[] { "14", "2", minus + "10", minus + "22", minus + "34", minus + "46" };
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (scaleMarkLabel (marks[i], 0.0f), normal[i]);
        EXPECT_EQ (scaleMarkLabel (marks[i], 20.0f), k20[i]);
        EXPECT_EQ (scaleMarkLabel (marks[i], 14.0f), k14[i]);
    }
}

TEST (MeterDrawingRules, ReadoutTexts)
{
    struct Case { float level, k; juce::String text; };
    // The floor of -59.5 is inclusive and is compared with the raw level before the offset is
    // added; otherwise -59.5 with K 20 would print as 39.5 with a minus. Above it the offset
    // counts: -12 + 14 = 2.0.
    const Case cases[] {
        { -59.5f, 0.0f,  minus + "inf" },   // the floor shows "-inf" whatever the scale
        { -59.5f, 20.0f, minus + "inf" },
        { -60.0f, 12.0f, minus + "inf" },
        { -59.4f, 0.0f,  minus + "59.4" },
        { -59.4f, 20.0f, minus + "39.4" },
        { -3.04f, 0.0f,  minus + "3.0" },
        { 2.5f,   0.0f,  "2.5" },
        { -12.0f, 14.0f, "2.0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (readoutLevelText (c.level, c.k), c.text) << c.level << " K " << c.k;

    // The first argument minus the second: -6 + 18.5 = 12.5. The next case would give -10 and is
    // held at zero.
    EXPECT_EQ (readoutDynamicsText (-6.0f, -18.5f), "12.5");
    EXPECT_EQ (readoutDynamicsText (-30.0f, -20.0f), "0.0");   // never negative
    EXPECT_EQ (readoutHeaderText (0.0f), "dB");
    EXPECT_EQ (readoutHeaderText (12.0f), "dB K");
}

TEST (MeterDrawingRules, BarScaleClampsToTheColumn)
{
    struct Case { float db, y; };
    // y is top + height * -db / 60, so -30 gives 10 + 120 / 2 = 70. Levels beyond the scale stay
    // at the column's ends, 10 and 130.
    const Case cases[] { { 6.0f, 10.0f }, { 0.0f, 10.0f }, { -30.0f, 70.0f }, { -60.0f, 130.0f }, { -90.0f, 130.0f } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (dbToY (c.db, 10.0f, 120.0f), c.y) << c.db;
}

TEST (MeterDrawingRules, LevelBarGeometryAndFill)
{
    // The bar row of the full layout.
    const auto g = LevelBarGeometry::forArea ({ 0, 170, 276, 171 });
    // The strip takes the lowest 16 px, from 325 to 341, and a 2 px gap separates it from the
    // column, which leaves 171 - 16 - 2 = 153. The left 40 px are kept out of the region for the
    // bars.
    EXPECT_EQ (g.top, 170.0f);
    EXPECT_EQ (g.barHeight, 153.0f);
    EXPECT_EQ (g.stripTop, 325.0f);
    EXPECT_EQ (g.stripHeight, 16.0f);
    EXPECT_EQ (g.regionX, 40.0f);
    EXPECT_EQ (g.regionWidth, 236.0f);

    // The bars are 32 px wide with gaps of 12 px, but 29.6 px separate the third and the fourth,
    // which sets the last two apart. With five bars the row starts at the region's left edge and
    // is not centred.
    const float starts[] { 40.0f, 84.0f, 128.0f, 189.6f, 233.6f };
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_NEAR (g.barSpan (i, 5).getStart(), starts[i], 1e-3f) << i;
        EXPECT_EQ (g.barSpan (i, 5).getLength(), 32.0f) << i;
    }
    // The region's centre is 40 + 236 / 2 = 158, less and plus half a bar of 16.
    EXPECT_EQ (g.barSpan (0, 1), juce::Range<float> (142.0f, 174.0f));   // one meter: centred

    // Narrow: five bars span 7.05 bar widths from the region's left edge.
    const auto narrow = LevelBarGeometry::forArea ({ 0, 0, 110, 100 });
    // At 32 px a bar, the five would need 7.05 * 32 = 225.6 px. In a narrower region the bars
    // shrink so that the last one ends at the right edge.
    EXPECT_NEAR (narrow.barSpan (4, 5).getEnd(), narrow.regionX + narrow.regionWidth, 1e-3f);

    struct Fill { float db; bool drawn; float y1; };
    // The fill starts at 170 + 153 * -db / 60, so -30 gives 246.5 and -58 gives 317.9. For -59.5
    // that would be 321.7, already below the fill's end at 320, so the span is empty. The 0.0 in
    // such rows is not compared.
    const Fill fills[] { { 3.0f, true, 170.0f }, { 0.0f, true, 170.0f }, { -30.0f, true, 246.5f },
                         { -58.0f, true, 317.9f }, { -59.5f, false, 0.0f }, { -60.0f, false, 0.0f } };
    for (const auto& f : fills)
    {
        const auto span = g.fillSpan (f.db);
        EXPECT_EQ (! span.isEmpty(), f.drawn) << f.db;
        if (f.drawn)
        {
            EXPECT_NEAR (span.getStart(), f.y1, 1e-3f) << f.db;
            EXPECT_EQ (span.getEnd(), 320.0f) << f.db;   // every fill stops 3 px above the column's bottom
        }
    }
}

TEST (MeterDrawingRules, LevelBarsByMeterCount)
{
    MeterState s;
    s.meterCount = 2;
    // Every level differs from the others, so a bar reading the wrong field fails. The channel
    // bars show rmsDb, not the smoothed rmsBarDb, which is not set here.
    s.rmsDb[0] = -10.0f; s.peakHoldDb[0] = -3.0f; s.clipLevel[0] = 0.5f;
    s.rmsDb[1] = -11.0f; s.peakHoldDb[1] = -4.0f; s.clipLevel[1] = 0.0f;
    s.meanRmsDb = -10.5f; s.meanRmsHoldDb = -9.0f;
    s.midRmsDb = -12.0f; s.midPeakDb = -5.0f; s.sideRmsDb = -30.0f; s.sidePeakDb = -20.0f;

    const auto two = LevelBarSet::forState (s);
    ASSERT_EQ (two.count, 5);
    struct Expect { const char* label; float value, hold; int kind; bool clip; };
    // The order is the drawing order, with the sum between the two channels. Only a channel bar
    // shows a clip here, and a half-faded level of 0.5 still counts as lit.
    const Expect expected[] {
        { "L", -10.0f, -3.0f, LevelBar::channel, true },
        { "RMS", -10.5f, -9.0f, LevelBar::sum, false },
        { "R", -11.0f, -4.0f, LevelBar::channel, false },
        { "M", -12.0f, -5.0f, LevelBar::sum, false },
        { "S", -30.0f, -20.0f, LevelBar::side, false },
    };
    for (int i = 0; i < 5; ++i)
    {
        const auto& b = two.bars[(size_t) i];
        EXPECT_EQ (b.label, expected[i].label);
        EXPECT_EQ (b.value, expected[i].value) << i;
        EXPECT_EQ (b.hold, expected[i].hold) << i;
        EXPECT_EQ (b.kind, expected[i].kind) << i;
        EXPECT_EQ (b.clip, expected[i].clip) << i;
    }

    // The same state is reused, so the second channel, mid and side still hold values; the count
    // alone must drop them.
    s.meterCount = 1;
    s.meterLabels[0] = "S";
    const auto one = LevelBarSet::forState (s);
    ASSERT_EQ (one.count, 1);
    EXPECT_EQ (one.bars[0].label, "S");
    // The label does not decide the kind: this "S" is a channel, while the "S" of the five bars is
    // the side.
    EXPECT_EQ (one.bars[0].kind, LevelBar::channel);
    EXPECT_EQ (one.bars[0].value, -10.0f);
    EXPECT_TRUE (one.bars[0].clip);
}

// A scale label is centred on its mark unless that would cut it at the component's edge:
// the compact strip's bars start at the top, so the 0 dB label moves down to stay whole.
TEST (MeterDrawingRules, ScaleLabelsStayInsideTheComponent)
{
    struct Case { R area; float markY, componentHeight; R box; };
    // The box starts 7 px above the mark, half its height of 14, and is kept between 0 and
    // componentHeight - 14: 170 - 7 = 163, while 0 - 7 is raised to 0. In the last row the lower
    // limit is 10 - 14 = -4, which contradicts the upper one, and the top has to win. x follows
    // the area's left edge.
    const Case cases[] {
        { { 0, 170, 276, 171 }, 170.0f, 498.0f, { 0, 163, 26, 14 } },   // the full layout: as the mark says
        { { 0, 0, 272, 154 }, 0.0f, 154.0f, { 0, 0, 26, 14 } },         // the strip's 0 dB mark
        { { 0, 0, 272, 154 }, 27.2f, 154.0f, { 0, 20.2f, 26, 14 } },    // the marks below it stay put
        { { 0, 0, 272, 154 }, 136.0f, 154.0f, { 0, 129, 26, 14 } },
        { { 4, 0, 272, 10 }, 10.0f, 10.0f, { 4, 0, 26, 14 } },          // too short for a label: from the top
    };
    for (const auto& c : cases)
    {
        const auto box = LevelBarGeometry::scaleLabelBox (c.area, c.markY, c.componentHeight);
        EXPECT_EQ (box.getX(), c.box.getX()) << c.markY;
        // Only y needs a tolerance, because 27.2 - 7 is not exact in float.
        EXPECT_NEAR (box.getY(), c.box.getY(), 1e-4f) << c.markY;
        EXPECT_EQ (box.getWidth(), c.box.getWidth());
        EXPECT_EQ (box.getHeight(), c.box.getHeight());
    }
}
