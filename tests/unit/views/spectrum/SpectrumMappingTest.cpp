#include <gtest/gtest.h>

#include "views/spectrum/SpectrumColumns.h"
#include "views/spectrum/SpectrumMapping.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

    // The plot of the full layout's spectrum panel (848 x 255): (40, 12, 796, 221),
    // 20 Hz to 20 kHz, +6 dB to -84 dB ("specRange" 90).
    SpectrumMapping fullLayoutMapping()
    {
        SpectrumMapping m;
        m.area = SpectrumMapping::plotAreaFor (848.0f, 255.0f);
        m.lowHz = 20.0f;
        m.highHz = 20000.0f;
        m.floorDb = -84.0f;
        return m;
    }
}

TEST (SpectrumMapping, PlotAreaLeavesRoomForLabelsAndNeverGoesNegative)
{
    EXPECT_EQ (SpectrumMapping::plotAreaFor (848.0f, 255.0f), juce::Rectangle<float> (40.0f, 12.0f, 796.0f, 221.0f));
    EXPECT_EQ (SpectrumMapping::plotAreaFor (52.0f, 34.0f), juce::Rectangle<float> (40.0f, 12.0f, 0.0f, 0.0f));
    EXPECT_EQ (SpectrumMapping::plotAreaFor (20.0f, 10.0f), juce::Rectangle<float> (40.0f, 12.0f, 0.0f, 0.0f));
}

TEST (SpectrumMapping, FrequencyAndLevelTablesOnTheFullLayoutPlot)
{
    const auto m = fullLayoutMapping();

    struct Case { float hz, x; };
    for (auto c : { Case { 20.0f, 40.0f }, Case { 20000.0f, 836.0f }, Case { 632.4555f, 438.0f },
                    Case { 440.0f, 396.1895f }, Case { 1000.0f, 490.7934f },
                    Case { 10.0f, 40.0f }, Case { 40000.0f, 836.0f }, Case { 0.0f, 40.0f }, Case { -3.0f, 40.0f },
                    Case { notANumber, 40.0f } })
        EXPECT_NEAR (m.frequencyToX (c.hz), c.x, 1e-3f) << c.hz << " Hz";

    struct Inverse { float x, hz; };
    for (auto c : { Inverse { 40.0f, 20.0f }, Inverse { 836.0f, 20000.0f }, Inverse { 438.0f, 632.4555f },
                    Inverse { 200.0f, 80.1761f }, Inverse { 600.0f, 2579.7805f },
                    Inverse { 0.0f, 20.0f }, Inverse { 1200.0f, 20000.0f } })
        EXPECT_NEAR (m.xToFrequency (c.x), c.hz, c.hz * 1e-5f) << "x " << c.x;

    struct Level { float db, y; };
    for (auto c : { Level { 6.0f, 12.0f }, Level { -84.0f, 233.0f }, Level { -30.0f, 100.4f },
                    Level { -40.0f, 124.9556f }, Level { 20.0f, 12.0f }, Level { -200.0f, 233.0f },
                    Level { -std::numeric_limits<float>::infinity(), 233.0f } })
        EXPECT_NEAR (m.dbToY (c.db), c.y, 1e-3f) << c.db << " dB";

    EXPECT_NEAR (m.noteToX (69.0f, 0.0f), 396.1895f, 1e-3f);          // A4 = 440 Hz
    EXPECT_NEAR (m.noteToX (60.0f, -0.5f), 332.9565f, 1e-3f);         // the left edge of the C4 key
    EXPECT_NEAR (midiNoteFrequency (60.0f), 261.6256f, 1e-3f);
}

// The columns place bins by their octaves from 1 kHz: that position must be the
// frequency's own on every range the focus can show.
TEST (SpectrumMapping, OctavePositionIsTheFrequencysPosition)
{
    struct Range { float lowHz, highHz; };
    const Range ranges[] { { 20.0f, 20000.0f }, { 20.0f, 250.0f }, { 150.0f, 2500.0f }, { 1500.0f, 20000.0f } };
    for (const auto& r : ranges)
    {
        auto m = fullLayoutMapping();
        m.lowHz = r.lowHz;
        m.highHz = r.highHz;
        for (const float hz : { 10.0f, 20.0f, 31.25f, 100.0f, 200.0f, 440.0f, 1000.0f, 1499.0f, 2000.0f, 4000.0f, 12345.0f, 20000.0f, 30000.0f })
            EXPECT_NEAR (m.octavePosition (std::log2 (hz / 1000.0f)), m.frequencyPosition (hz), 2e-6f)
                << hz << " Hz on " << r.lowHz << " .. " << r.highHz;
    }

    // On the full range, independent of either: 1 kHz lies at log(50) / log(1000).
    EXPECT_NEAR (fullLayoutMapping().octavePosition (0.0f), 0.5663233f, 1e-6f);
}

// A component 52 px wide or less has a plot of width 0: every mapping must stay finite
// and land on the plot's edge, including the hover position right on it.
TEST (SpectrumMapping, EmptyOrCollapsedPlotsStayFinite)
{
    auto m = fullLayoutMapping();
    m.area = SpectrumMapping::plotAreaFor (52.0f, 30.0f);
    for (float x : { 40.0f, 41.0f, 0.0f, 100.0f })
    {
        EXPECT_TRUE (std::isfinite (m.xToFrequency (x))) << x;
        EXPECT_FLOAT_EQ (m.xToFrequency (x), 20.0f) << x;
    }
    EXPECT_FLOAT_EQ (m.frequencyToX (1000.0f), 40.0f);
    EXPECT_FLOAT_EQ (m.dbToY (-20.0f), 12.0f);
    EXPECT_EQ (nearestBin (m.xToFrequency (40.0f), 16384, 48000.0, 8192), 7);

    auto collapsed = fullLayoutMapping();
    collapsed.highHz = collapsed.lowHz;
    collapsed.floorDb = SpectrumMapping::topDb;
    EXPECT_FLOAT_EQ (collapsed.frequencyToX (1000.0f), 40.0f);
    EXPECT_FLOAT_EQ (collapsed.xToFrequency (500.0f), 20.0f);
    EXPECT_FLOAT_EQ (collapsed.dbToY (-20.0f), 12.0f);
    EXPECT_FLOAT_EQ (collapsed.octavePosition (0.0f), 0.0f);
}

TEST (SpectrumBins, NearestBinRoundsHalvesUpAndStaysInsideTheSpectrum)
{
    // 1024 points at 48 kHz: 46.875 Hz per bin, bins 1 .. 511 drawable.
    struct Case { float hz; int bin; };
    for (auto c : { Case { 0.0f, 1 }, Case { -5.0f, 1 }, Case { notANumber, 1 }, Case { 46.875f, 1 },
                    Case { 70.3125f, 2 }, Case { 1000.0f, 21 }, Case { 23953.125f, 511 }, Case { 30000.0f, 511 } })
        EXPECT_EQ (nearestBin (c.hz, 1024, 48000.0, 512), c.bin) << c.hz << " Hz";
}

TEST (SpectrumBins, BarBandsCoverTheirBinsOutwards)
{
    struct Case { float f0, f1; int first, last; bool empty; };
    for (auto c : { Case { 20.0f, 40.0f, 1, 1, false },          // below bin 1: still bin 1
                    Case { 1000.0f, 1100.0f, 21, 24, false },    // floor of 21.3, ceiling of 23.5
                    Case { 23000.0f, 30000.0f, 490, 511, false },
                    Case { 25000.0f, 30000.0f, 0, 0, true } })      // above the last bin: skipped
    {
        const auto band = bandBins (c.f0, c.f1, 1024, 48000.0, 512);
        EXPECT_EQ (band.isEmpty(), c.empty) << c.f0;
        if (! c.empty)
        {
            EXPECT_EQ (band.first, c.first) << c.f0;
            EXPECT_EQ (band.last, c.last) << c.f0;
        }
    }
}

class SpectrumColumnsTest : public ::testing::Test
{
protected:
    // 1024 points at 48 kHz on a 100 px plot over 20 Hz .. 20 kHz: one decade is 33.3 px.
    void SetUp() override
    {
        levels.assign (512, -120.0f);
        levels[21] = -10.0f;                      // 984.4 Hz
        octaves.resize (512);
        fillBinOctaves (octaves.data(), 512, 1024, 48000.0);
        mapping.area = { 40.0f, 12.0f, 100.0f, 50.0f };
        bins.levelsDb = levels.data();
        bins.octaves = octaves.data();
        bins.binCount = 512;
        bins.fftLength = 1024;
        bins.sampleRate = 48000.0;
    }

    std::vector<float> aggregate (int count)
    {
        std::vector<float> columns ((size_t) count);
        aggregateColumns (bins, mapping, columns.data(), count);
        return columns;
    }

    std::vector<float> levels, octaves;
    SpectrumMapping mapping;
    BinLevels bins;
};

TEST_F (SpectrumColumnsTest, EachColumnTakesTheLoudestBinFallingIntoIt)
{
    EXPECT_FLOAT_EQ (octaves[21], std::log2 (0.984375f));

    const auto columns = aggregate (100);
    EXPECT_FLOAT_EQ (columns[56], -10.0f);        // 984.4 Hz alone in 953.9 .. 1021 Hz
    EXPECT_FLOAT_EQ (columns[57], -120.0f);       // 1031 Hz
    EXPECT_FLOAT_EQ (columns[12], -120.0f);       // bin 1, 46.9 Hz
    for (int c : { 0, 5, 11, 13 })                // no bin below 46.9 Hz, none in 49 .. 52.6 Hz
        EXPECT_FLOAT_EQ (columns[(size_t) c], emptyColumnDb) << c;
    EXPECT_FLOAT_EQ (columns[99], -120.0f);
}

TEST_F (SpectrumColumnsTest, TiltNarrowRangeAndEmptyPlot)
{
    bins.tiltDbPerOct = 3.0f;
    auto columns = aggregate (100);
    EXPECT_NEAR (columns[56], -10.0f + 3.0f * std::log2 (0.984375f), 1e-4f);
    EXPECT_NEAR (columns[12], -120.0f + 3.0f * std::log2 (0.046875f), 1e-4f);

    // From 100 Hz up, bins 1 and 2 (46.9 and 93.8 Hz) are left out; bin 0 never counts.
    bins.tiltDbPerOct = 0.0f;
    levels[0] = 50.0f;
    levels[2] = 0.0f;
    mapping.lowHz = 100.0f;
    columns = aggregate (100);
    for (float v : columns)
        EXPECT_LT (v, 0.0f);

    // A plot of width 0 has one column that takes every bin.
    mapping.lowHz = 20.0f;
    mapping.area = { 40.0f, 12.0f, 0.0f, 0.0f };
    EXPECT_EQ (columnCountFor (0.0f), 1);
    columns = aggregate (1);
    EXPECT_FLOAT_EQ (columns[0], 0.0f);
}

TEST (SpectrumColumns, CountAndSmoothingRadius)
{
    EXPECT_EQ (columnCountFor (796.0f), 796);
    EXPECT_EQ (columnCountFor (0.5f), 1);
    EXPECT_EQ (columnSmoothingRadius (796), 7);
    EXPECT_EQ (columnSmoothingRadius (300), 3);
    EXPECT_EQ (columnSmoothingRadius (1), 3);
}
