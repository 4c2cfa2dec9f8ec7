#include <gtest/gtest.h>

#include "engine/ChoiceIndices.h"
#include "look/panels/ColourMaps.h"
#include "views/spectrogram/ColumnInterval.h"
#include "views/spectrogram/SpectrogramAxis.h"
#include "views/spectrogram/SpectrogramCell.h"
#include "views/spectrogram/SpectrogramFrequencies.h"

namespace
{
    const juce::String minus = juce::String::charToString ((juce::juce_wchar) 0x2212);
}

// Rows of a 101-row picture over the full range: the middle row and both ends on each
// scale, and back from frequency to position.
TEST (SpectrogramRules, FrequencyOfARowOnEachScale)
{
    struct Case { int scale; float middleHz; float position1k; };
    const Case cases[] {
        { SpectrogramScale::log,    632.456f, 0.5663f },
        { SpectrogramScale::mel,    3160.57f, 0.2558f },
        { SpectrogramScale::linear, 10010.0f, 0.0490f },
        { 7,                        632.456f, 0.5663f },   // any other index is Log
    };
    for (const auto& c : cases)
    {
        const float t = spectrogramRowPosition (50, 101);
        EXPECT_NEAR (spectrogramFrequencyAt (t, c.scale, 20.0f, 20000.0f), c.middleHz, c.middleHz * 1e-5f) << c.scale;
        EXPECT_NEAR (spectrogramFrequencyAt (spectrogramRowPosition (0, 101), c.scale, 20.0f, 20000.0f), 20000.0f, 0.05f) << c.scale;
        EXPECT_NEAR (spectrogramFrequencyAt (spectrogramRowPosition (100, 101), c.scale, 20.0f, 20000.0f), 20.0f, 0.001f) << c.scale;

        EXPECT_NEAR (spectrogramPositionOf (1000.0f, c.scale, 20.0f, 20000.0f), c.position1k, 1e-4f) << c.scale;
        EXPECT_NEAR (spectrogramPositionOf (c.middleHz, c.scale, 20.0f, 20000.0f), 0.5f, 1e-5f) << c.scale;
        EXPECT_EQ (spectrogramPositionOf (10.0f, c.scale, 20.0f, 20000.0f), 0.0f) << c.scale;
        EXPECT_EQ (spectrogramPositionOf (30000.0f, c.scale, 20.0f, 20000.0f), 1.0f) << c.scale;
    }

    EXPECT_NEAR (hzToMel (1000.0f), 999.99f, 0.05f);
    EXPECT_NEAR (melToHz (hzToMel (3160.57f)), 3160.57f, 0.01f);

    // A picture one row high shows its bottom frequency; a collapsed range gives position 0.
    EXPECT_EQ (spectrogramRowPosition (0, 1), 0.0f);
    EXPECT_EQ (spectrogramPositionOf (500.0f, SpectrogramScale::log, 500.0f, 500.0f), 0.0f);
}

// A cell's value: the colour scale from the floor to -6 dB with the 0.75 power, tilt about
// 1 kHz, bias across the height; below 0.004 a cell takes the background.
TEST (SpectrogramRules, CellValueAndColour)
{
    struct Case { float floorDb, tilt, bias, levelDb, hz, t, v; };
    const Case cases[] {
        { -100.0f, 0.0f, 0.0f,  -53.0f,  1000.0f, 0.5f, 0.5946f },
        { -100.0f, 0.0f, 0.0f,    0.0f,  1000.0f, 0.5f, 1.0f },     // above -6 dB saturates
        { -40.0f,  0.0f, 0.0f,   -6.0f,  1000.0f, 0.5f, 1.0f },
        { -40.0f,  0.0f, 0.0f,  -23.0f,  1000.0f, 0.5f, 0.5946f },  // the scale spans -40 .. -6
        { -100.0f, 0.0f, 0.0f, -120.0f,  1000.0f, 0.5f, 0.0f },     // silence
        { -120.0f, 2.0f, 0.0f, -126.0206f, 20000.0f, 1.0f, 0.0591f }, // top row in silence, lifted by the tilt
        { -100.0f, 0.0f, 1.0f,  -69.0f,  1000.0f, 1.0f, 0.5946f },  // bias 1 lifts the top row 16 dB
        { -100.0f, 0.0f, 1.0f,  -37.0f,  1000.0f, 0.0f, 0.5946f },  // and lowers the bottom row 16 dB
    };
    for (const auto& c : cases)
    {
        SpectrogramCellShape shape;
        shape.floorDb = c.floorDb;
        shape.tiltDbPerOct = c.tilt;
        shape.bias = c.bias;
        EXPECT_NEAR (shape.valueOf (c.levelDb, c.hz, c.t), c.v, 1e-4f) << c.levelDb << " dB at " << c.hz;
    }

    EXPECT_EQ (spectrogramCellColour (0.5946f, colourMapMagma), colourMapColour (0.5946f, colourMapMagma, 1.0f));
    EXPECT_EQ (spectrogramCellColour (1.0f, colourMapClassic), juce::Colour (0xFFFFFFFFu));
    EXPECT_EQ (spectrogramCellColour (0.0591f, colourMapClassic), colourMapColour (0.0591f, colourMapClassic, 1.0f));
    EXPECT_EQ (spectrogramCellColour (0.004f, colourMapFire), juce::Colour (spectrogramBackground));
    EXPECT_EQ (spectrogramCellColour (0.0f, colourMapMono), juce::Colour (0xFF040507u));
}

// The time labels: the span of the picture in seconds, "now" at the right edge.
TEST (SpectrogramRules, TimeLabels)
{
    const double interval = 1.0 / 60.0;
    EXPECT_EQ (spectrogramTimeLabel (300 * interval), minus + "5.0 s");
    EXPECT_EQ (spectrogramTimeLabel (300 * interval / 2), minus + "2.5 s");
    EXPECT_EQ (spectrogramTimeLabel (0.0), "now");
    EXPECT_EQ (spectrogramTimeLabel (600 * interval), minus + "10 s");
    EXPECT_EQ (spectrogramTimeLabel (9.94), minus + "9.9 s");
    EXPECT_EQ (spectrogramTimeLabel (12.6), minus + "13 s");

    const juce::Rectangle<float> area (34.0f, 8.0f, 300.0f, 100.0f);
    EXPECT_EQ (spectrogramTimeLabelBox (area, 36.0f, juce::Justification::left), juce::Rectangle<float> (36.0f, 112.0f, 60.0f, 14.0f));
    EXPECT_EQ (spectrogramTimeLabelBox (area, 184.0f, juce::Justification::centred), juce::Rectangle<float> (154.0f, 112.0f, 60.0f, 14.0f));
    EXPECT_EQ (spectrogramTimeLabelBox (area, 332.0f, juce::Justification::right), juce::Rectangle<float> (272.0f, 112.0f, 60.0f, 14.0f));
}

// The mean interval moves 2 % towards each gap under 250 ms; longer gaps (freeze, a hidden
// view) and the first column leave it alone.
TEST (SpectrogramRules, ColumnInterval)
{
    struct Case { double lastMs, nowMs, after; };
    const Case cases[] {
        { 1000.0, 1016.67, 0.0101334 },
        { 1000.0, 1249.9,  0.014798 },
        { 1000.0, 1250.0,  0.01 },
        { 1000.0, 9000.0,  0.01 },
        { 0.0,    16.67,   0.01 },
    };
    for (const auto& c : cases)
    {
        ColumnInterval interval;
        interval.lastColumnMs = c.lastMs;
        interval.columnAt (c.nowMs);
        EXPECT_NEAR (interval.seconds, c.after, 1e-7) << c.lastMs << " -> " << c.nowMs;
        EXPECT_EQ (interval.lastColumnMs, c.nowMs);
    }
}

// The picture's area and the axis: which candidates are drawn, and how they read.
TEST (SpectrogramRules, AreaAndAxisLabels)
{
    EXPECT_EQ (spectrogramAreaFor (848, 255), juce::Rectangle<int> (34, 8, 812, 227));
    EXPECT_EQ (spectrogramAreaFor (36, 28), juce::Rectangle<int> (34, 8, 0, 0));
    EXPECT_EQ (spectrogramAreaFor (10, 5), juce::Rectangle<int> (34, 8, 0, 0));

    const auto drawn = [] (float lo, float hi)
    {
        juce::StringArray labels;
        for (float hz : spectrogramAxisFrequencies)
            if (spectrogramAxisFrequencyDrawn (hz, lo, hi))
                labels.add (spectrogramAxisLabel (hz));
        return labels.joinIntoString (" ");
    };
    EXPECT_EQ (drawn (20.0f, 20000.0f), "100 1k 10k");            // wide: the decades only
    EXPECT_EQ (drawn (20.0f, 250.0f), "50 100 200");               // Low
    EXPECT_EQ (drawn (150.0f, 2500.0f), "200 500 1k 2k");          // Mid
    EXPECT_EQ (drawn (1500.0f, 20000.0f), "2k 5k 10k");            // High
    EXPECT_EQ (drawn (51.0f, 196.1f), "50 100 200");               // the 2 % margins
    EXPECT_EQ (drawn (52.0f, 190.0f), "100");
}
