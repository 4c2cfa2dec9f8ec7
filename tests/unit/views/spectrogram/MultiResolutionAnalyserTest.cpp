#include <gtest/gtest.h>

#include "views/spectrogram/MultiResolutionAnalyser.h"
#include "views/spectrogram/SpectrogramCell.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = MultiResolutionAnalyser::blockSize;

    std::vector<float> sine (double hz, int firstSample = 0)
    {
        std::vector<float> s ((size_t) blockSize, 0.0f);
        for (int i = firstSample; i < blockSize; ++i)
            s[(size_t) i] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate);
        return s;
    }

    MultiResolutionAnalyser analysed (const std::vector<float>& block)
    {
        MultiResolutionAnalyser a;
        a.prepare (rate);
        a.analyse (block.data(), rate);
        return a;
    }
}

// Sizes and corrections as built: 32768, 8192 and 2048 points, +6.02, 0 and -6.02 dB.
TEST (MultiResolutionAnalyser, PreparesThreeResolutionsLongestFirst)
{
    MultiResolutionAnalyser a;
    a.prepare (44100.0);
    EXPECT_EQ (a.getSampleRate(), 44100.0);

    const int sizes[] { 32768, 8192, 2048 };
    const float corrections[] { 6.0206f, 0.0f, -6.0206f };
    for (int r = 0; r < 3; ++r)
    {
        const auto& res = a.getResolution (r);
        EXPECT_EQ (res.size, sizes[r]);
        EXPECT_EQ (res.order, MultiResolutionAnalyser::spectrogramOrders[(size_t) r]);
        EXPECT_NEAR (res.dbCorrection, corrections[r], 1e-4f);
        ASSERT_EQ ((int) res.levelsDb.size(), sizes[r] / 2);
        EXPECT_EQ ((int) res.workBuffer.size(), sizes[r]);
        EXPECT_EQ (res.levelsDb[7], -120.0f);
    }
}

// A full-scale sine centred on a bin reads the resolution's correction there: the
// correction is meant, so that the three sizes read broadband noise alike.
TEST (MultiResolutionAnalyser, BinCentredSinesReadTheCorrection)
{
    struct Case { double hz; int resolution; int bin; float db; };
    const Case cases[] {
        { 1500.0, 1, 256,  0.0f },
        { 187.5,  0, 128,  6.0206f },
        { 6000.0, 2, 256, -6.0206f },
    };
    for (const auto& c : cases)
    {
        const auto a = analysed (sine (c.hz));
        EXPECT_NEAR (a.getResolution (c.resolution).levelsDb[(size_t) c.bin], c.db, 0.01f) << c.hz;
        EXPECT_NEAR (a.levelAt (c.resolution, (float) c.hz), c.db, 0.01f) << c.hz;
        EXPECT_NEAR (spectrogramCellLevel (a, (float) c.hz), c.db, 0.01f) << c.hz;
    }
}

// Silence reads -120 dB plus each correction: the floor comes before the correction.
// The shorter transforms take the newest samples: a tone that starts in the newest 2048
// samples is at full level in the 2048-point transform only, and one that stops before
// them leaves that transform silent.
TEST (MultiResolutionAnalyser, FloorThenCorrectionAndTheNewestSamples)
{
    const auto silent = analysed (std::vector<float> ((size_t) blockSize, 0.0f));
    EXPECT_NEAR (silent.getResolution (0).levelsDb[500], -113.98f, 0.01f);
    EXPECT_NEAR (silent.getResolution (1).levelsDb[500], -120.0f, 0.01f);
    EXPECT_NEAR (silent.getResolution (2).levelsDb[500], -126.02f, 0.01f);

    const auto late = analysed (sine (6000.0, blockSize - 2048));
    EXPECT_NEAR (late.levelAt (2, 6000.0f), -6.02f, 0.01f);
    EXPECT_LT (late.levelAt (0, 6000.0f), -6.0f);

    auto early = sine (6000.0);
    std::fill (early.end() - 2048, early.end(), 0.0f);
    const auto a = analysed (early);
    EXPECT_NEAR (a.levelAt (2, 6000.0f), -126.02f, 0.01f);
    EXPECT_GT (a.levelAt (1, 6000.0f), -20.0f);
}

// The look-up interpolates between neighbouring bins and stays inside the table: below
// bin 1 it reads bin 1, past the last pair the top bin, and a frequency that is not a
// number reads bin 1.
TEST (MultiResolutionAnalyser, LevelAtInterpolatesAndStaysInTheTable)
{
    auto tone = sine (1500.0);
    const auto a = analysed (tone);
    const auto& levels = a.getResolution (1).levelsDb;
    const float binHz = (float) (rate / 8192.0);

    EXPECT_NEAR (a.levelAt (1, 1500.0f + 0.25f * binHz), 0.75f * levels[256] + 0.25f * levels[257], 1e-3f);
    EXPECT_EQ (a.levelAt (1, 0.0f), levels[1]);
    EXPECT_EQ (a.levelAt (1, 0.5f * binHz), levels[1]);
    EXPECT_EQ (a.levelAt (1, 30000.0f), levels[4095]);
    EXPECT_EQ (a.levelAt (1, std::numeric_limits<float>::infinity()), levels[4095]);
    EXPECT_EQ (a.levelAt (1, std::numeric_limits<float>::quiet_NaN()), levels[1]);
}

// The zone edges are inclusive: 300 Hz is resolution 0 alone, 600 Hz resolution 1,
// 4400 Hz resolution 2; between them the upper share grows with the log of the frequency.
TEST (MultiResolutionAnalyser, ZonesAndCrossfades)
{
    struct Case { float hz; int lower, upper; float upperWeight; };
    const Case cases[] {
        { 20.0f,   0, 0, 0.0f },
        { 300.0f,  0, 0, 0.0f },
        { 450.0f,  0, 1, 0.58496f },
        { 600.0f,  1, 1, 0.0f },
        { 2200.0f, 1, 1, 0.0f },
        { 3000.0f, 1, 2, 0.44745f },
        { 4400.0f, 2, 2, 0.0f },
        { 20000.0f, 2, 2, 0.0f },
    };
    for (const auto& c : cases)
    {
        const auto zone = spectrogramZoneFor (c.hz);
        EXPECT_EQ (zone.lower, c.lower) << c.hz;
        EXPECT_EQ (zone.upper, c.upper) << c.hz;
        EXPECT_NEAR (zone.upperWeight (c.hz), c.upperWeight, 1e-4f) << c.hz;
    }

    // The cell level in a crossfade is the blend of its two resolutions' levels.
    const auto a = analysed (sine (440.0));
    const float w = spectrogramZoneFor (450.0f).upperWeight (450.0f);
    EXPECT_NEAR (spectrogramCellLevel (a, 450.0f), w * a.levelAt (1, 450.0f) + (1.0f - w) * a.levelAt (0, 450.0f), 1e-3f);
    EXPECT_NEAR (a.blendedLevelAt (0, 1, 450.0f, 300.0f, 600.0f), spectrogramCellLevel (a, 450.0f), 1e-5f);
}
