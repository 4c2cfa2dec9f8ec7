#include <gtest/gtest.h>

#include "tests/unit/views/meter/MeterTestRig.h"
#include "views/meter/MeterDrawingRules.h"
#include "views/meter/MeterMeasurement.h"
#include "views/shared/SignalRules.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    const juce::String minus = juce::String::charToString ((juce::juce_wchar) 0x2212);
    constexpr float qnan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();

    // 1 kHz at -18 dBFS peak: RMS 3.0103 dB lower (within 0.01 dB over 4096 samples, 85 1/3 periods).
    constexpr float sineRmsDb = -21.0103f;

    /** A rig that has played 1 kHz at -18 dBFS on both channels and run enough frames
        for every ballistic value to settle. */
    struct SettledSine : ::testing::Test
    {
        MeterTestRig rig;
        void SetUp() override
        {
            rig.feedSine (-18.0f, 1000.0, 8192);
            rig.frames (500);
        }
    };

    bool allFinite (const MeterState& s)
    {
        for (int i = 0; i < 2; ++i)
            for (float v : { s.rmsDb[i], s.peakDb[i], s.peakHoldDb[i], s.clipLevel[i], s.peakFallDb[i], s.rmsBarDb[i], s.rmsSlowDb[i] })
                if (! std::isfinite (v))
                    return false;
        for (float v : { s.meanRmsDb, s.meanRmsHoldDb, s.midRmsDb, s.sideRmsDb, s.midPeakDb, s.sidePeakDb })
            if (! std::isfinite (v))
                return false;
        return true;
    }
}

TEST (MeterMeasurement, DecibelsWithTheSixtyDecibelFloor)
{
    struct Case { float linear, db; };
    const Case cases[] { { 1.0f, 0.0f }, { 2.0f, 6.0206f }, { 0.5f, -6.0206f }, { 0.001f, -60.0f }, { 0.0009f, -60.0f },
                         { 0.0f, -60.0f }, { -1.0f, -60.0f }, { qnan, -60.0f } };
    for (const auto& c : cases)
        EXPECT_NEAR (meterDb (c.linear), c.db, 1e-4f) << c.linear;
}

TEST_F (SettledSine, StereoFullLevelsOfAOneKilohertzSine)
{
    const auto& s = rig.state();
    ASSERT_EQ (s.meterCount, 2);
    EXPECT_EQ (s.meterLabels[0], "L");
    EXPECT_EQ (s.meterLabels[1], "R");

    struct Case { const char* what; float value, expected, tolerance; };
    const Case cases[] {
        { "RMS L",            s.rmsDb[0],      sineRmsDb, 0.01f },
        { "RMS R",            s.rmsDb[1],      sineRmsDb, 0.01f },
        { "peak L (proc.)",   s.peakDb[0],     -18.0f,    1e-3f },
        { "peak R (proc.)",   s.peakDb[1],     -18.0f,    1e-3f },
        { "mid RMS",          s.midRmsDb,      sineRmsDb, 0.01f },
        { "mid peak",         s.midPeakDb,     -18.0f,    1e-3f },
        { "side RMS",         s.sideRmsDb,     -60.0f,    0.0f },
        { "side peak",        s.sidePeakDb,    -60.0f,    0.0f },
        { "mean RMS",         s.meanRmsDb,     sineRmsDb, 0.01f },
        { "mean RMS hold",    s.meanRmsHoldDb, sineRmsDb, 0.01f },
        { "peak hold",        s.peakHoldDb[0], -18.0f,    1e-3f },
        { "peak fall",        s.peakFallDb[0], -18.0f,    1e-3f },
        { "RMS bar",          s.rmsBarDb[0],   sineRmsDb, 0.01f },
        { "slow RMS",         s.rmsSlowDb[0],  sineRmsDb, 0.01f },
        { "clip",             s.clipLevel[0],  0.0f,      0.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.value, c.expected, c.tolerance) << c.what;

    // Dynamics: peak minus RMS of a sine.
    EXPECT_EQ (readoutDynamicsText (s.peakFallDb[0], s.rmsBarDb[0]), "3.0");
}

TEST_F (SettledSine, KScalesMoveTheNumbersOnly)
{
    struct Case { int scale; float offset; const char* header; juce::String peak, rms, topMark; };
    const Case cases[] {
        { 0, 0.0f,  "dB",   minus + "18.0", minus + "21.0", "0" },
        { 1, 20.0f, "dB K", "2.0",          minus + "1.0",  "20" },
        { 2, 14.0f, "dB K", minus + "4.0",  minus + "7.0",  "14" },
        { 3, 12.0f, "dB K", minus + "6.0",  minus + "9.0",  "12" },
    };

    for (const auto& c : cases)
    {
        rig.set ("meterScale", (float) c.scale);
        rig.frames (1);
        const auto& s = rig.state();
        EXPECT_EQ (s.kOffsetDb, c.offset) << c.scale;
        EXPECT_EQ (readoutHeaderText (s.kOffsetDb), c.header) << c.scale;
        EXPECT_EQ (readoutLevelText (s.peakFallDb[0], s.kOffsetDb), c.peak) << c.scale;
        EXPECT_EQ (readoutLevelText (s.rmsBarDb[0], s.kOffsetDb), c.rms) << c.scale;
        EXPECT_EQ (scaleMarkLabel (0.0f, s.kOffsetDb), c.topMark) << c.scale;
        // The levels themselves do not move with the scale.
        EXPECT_NEAR (s.rmsBarDb[0], sineRmsDb, 0.01f) << c.scale;
    }
}

TEST_F (SettledSine, VuNeedleAngleByReference)
{
    struct Case { float vuRef, degrees; };
    const Case cases[] { { -24.0f, 39.911f }, { -21.0f, 13.949f }, { -18.0f, -1.052f }, { -14.0f, -20.034f }, { -6.0f, -40.021f } };

    for (const auto& c : cases)
    {
        rig.set ("vuRef", c.vuRef);
        rig.frames (1);
        const auto& s = rig.state();
        EXPECT_EQ (s.vuRefDb, c.vuRef);
        EXPECT_NEAR (vuNeedleTable (s.rmsSlowDb[0] - s.vuRefDb), c.degrees, 0.1f) << c.vuRef;
    }
}

TEST_F (SettledSine, PeakSourceByChannelModeAndFocus)
{
    // Peak levels that the block cannot have: only the processor's rule can show them.
    struct Case { int mode, focus; float lo, hi; };
    const float procL = -6.0206f, procR = -12.0412f;
    const Case cases[] {
        { 0, 0, procL - 0.001f, procL + 0.001f },   // Stereo, Full: the processor's peaks
        { 3, 0, procL - 0.001f, procL + 0.001f },   // Left
        { 4, 0, procR - 0.001f, procR + 0.001f },   // Right
        { 1, 0, -18.001f, -17.999f },               // Mid: always the block
        { 2, 0, -60.0f, -60.0f },                   // Side of L = R: silence
        { 0, 1, -59.0f, -17.5f },                   // any focus: the filtered block
        { 3, 2, -59.0f, -17.5f },
        { 4, 3, -59.0f, -17.5f },
        { 1, 3, -59.0f, -17.5f },
    };

    for (const auto& c : cases)
    {
        rig.processor.peakLevels[0].store (0.5f);
        rig.processor.peakLevels[1].store (0.25f);
        rig.set ("channelMode", (float) c.mode);
        rig.set ("focus", (float) c.focus);
        rig.frames (1);
        const auto& s = rig.state();
        EXPECT_GE (s.peakDb[0], c.lo) << "mode " << c.mode << " focus " << c.focus;
        EXPECT_LE (s.peakDb[0], c.hi) << "mode " << c.mode << " focus " << c.focus;
        EXPECT_EQ (usesProcessorPeaks (c.mode, c.focus), c.lo > -17.0f) << c.mode << " " << c.focus;
        if (c.mode == 0 && c.focus == 0)
        {
            EXPECT_NEAR (s.peakDb[1], procR, 0.001f);
        }
        // The RMS always comes from the block.
        if (c.focus == 0 && c.mode != 2)
        {
            EXPECT_NEAR (s.rmsDb[0], sineRmsDb, 0.01f) << c.mode;
        }
    }

    // A mode index beyond the list (the parameter itself cannot hold one) counts as Right.
    std::vector<float> l (4096, 0.1f), r (4096, 0.1f);
    const auto m = measureFrame (l.data(), r.data(), 4096, 9, 0, 0.5f, 0.25f);
    EXPECT_EQ (m.meterCount, 1);
    EXPECT_EQ (m.labels[0], 'R');
    EXPECT_NEAR (m.peakDb[0], procR, 0.001f);
}

TEST_F (SettledSine, OneMeterModesLeaveTheSecondMeterWhereItWas)
{
    const auto before = rig.state();
    const float bar1 = before.rmsBarDb[1];

    rig.set ("channelMode", 1.0f);   // Mid
    rig.feedSilence (8192);
    rig.frames (1);
    const auto& s = rig.state();
    EXPECT_EQ (s.meterCount, 1);
    EXPECT_EQ (s.meterLabels[0], "M");
    EXPECT_EQ (s.rmsDb[0], -60.0f);
    EXPECT_LT (s.rmsBarDb[0], sineRmsDb - 1.0f);     // meter 0 falls
    EXPECT_EQ (s.rmsBarDb[1], bar1);                 // meter 1 keeps its value
    EXPECT_NEAR (s.rmsDb[1], sineRmsDb, 0.01f);

    // So do the Stereo-only readings, though the block under them fell silent.
    struct Row { const char* name; float now, was; };
    const Row stereoOnly[] { { "mean RMS", s.meanRmsDb, before.meanRmsDb }, { "mean RMS hold", s.meanRmsHoldDb, before.meanRmsHoldDb },
                             { "mid RMS", s.midRmsDb, before.midRmsDb }, { "side RMS", s.sideRmsDb, before.sideRmsDb },
                             { "mid peak", s.midPeakDb, before.midPeakDb }, { "side peak", s.sidePeakDb, before.sidePeakDb } };
    for (const auto& row : stereoOnly)
        EXPECT_EQ (row.now, row.was) << row.name;
    EXPECT_GT (before.midRmsDb, -30.0f);             // there was something to keep

    rig.set ("channelMode", 0.0f);   // back to Stereo: meter 1 resumes from its old value
    rig.frames (1);
    EXPECT_NEAR (rig.state().rmsBarDb[1], bar1 + (-60.0f - bar1) * 0.07f, 1e-4f);

    rig.set ("channelMode", 2.0f);
    rig.frames (1);
    EXPECT_EQ (rig.state().meterLabels[0], "S");
}

TEST (MeterMeasurement, SilenceReadsTheFloorEverywhere)
{
    MeterTestRig rig;
    rig.feedSilence (8192);
    rig.frames (3);
    const auto& s = rig.state();
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (s.rmsDb[i], -60.0f);
        EXPECT_EQ (s.peakDb[i], -60.0f);
        EXPECT_EQ (s.peakHoldDb[i], -60.0f);
        EXPECT_EQ (s.clipLevel[i], 0.0f);
    }
    EXPECT_EQ (s.loudness.truePeakDb, -100.0f);
    EXPECT_EQ (s.loudness.integratedLufs, -100.0f);
}

//==============================================================================
// Non-finite samples from a faulty upstream plug-in are left out of the measurement.

TEST (MeterMeasurement, NonFiniteSamplesAreLeftOut)
{
    // Every sample has the same magnitude per channel, so leaving a few out changes no level:
    // the faulty block must read exactly like the clean one, in every mode.
    std::vector<float> l (4096), r (4096);
    for (int i = 0; i < 4096; ++i)
    {
        l[(size_t) i] = (i % 2 == 0 ? 0.5f : -0.5f);
        r[(size_t) i] = (i % 2 == 0 ? 0.25f : -0.25f);
    }
    std::vector<float> faultyL (l), faultyR (r);
    faultyL[10] = qnan;
    faultyL[20] = infinity;
    faultyR[30] = -infinity;
    faultyR[40] = qnan;

    for (int mode = 0; mode <= 4; ++mode)
    {
        const auto clean = measureFrame (l.data(), r.data(), 4096, mode, 1, 0.0f, 0.0f);
        const auto m = measureFrame (faultyL.data(), faultyR.data(), 4096, mode, 1, 0.0f, 0.0f);
        ASSERT_EQ (m.meterCount, clean.meterCount);
        for (int i = 0; i < m.meterCount; ++i)
        {
            EXPECT_GT (clean.rmsDb[i], -19.0f) << "mode " << mode;
            EXPECT_NEAR (m.rmsDb[i], clean.rmsDb[i], 1e-4f) << "mode " << mode;
            EXPECT_NEAR (m.peakDb[i], clean.peakDb[i], 1e-4f) << "mode " << mode;
        }
        EXPECT_NEAR (m.meanRmsDb, clean.meanRmsDb, 1e-4f) << "mode " << mode;
        EXPECT_NEAR (m.midRmsDb, clean.midRmsDb, 1e-4f) << "mode " << mode;
        EXPECT_NEAR (m.sideRmsDb, clean.sideRmsDb, 1e-4f) << "mode " << mode;
        EXPECT_NEAR (m.midPeakDb, clean.midPeakDb, 1e-4f) << "mode " << mode;
        EXPECT_NEAR (m.sidePeakDb, clean.sidePeakDb, 1e-4f) << "mode " << mode;
    }

    // A block of nothing but non-finite samples reads as silence.
    std::vector<float> bad (4096, qnan);
    const auto m = measureFrame (bad.data(), bad.data(), 4096, 0, 1, 0.0f, 0.0f);
    EXPECT_EQ (m.rmsDb[0], -60.0f);
    EXPECT_EQ (m.peakDb[0], -60.0f);
    EXPECT_EQ (m.midRmsDb, -60.0f);
}

TEST (MeterMeasurement, NonFiniteSamplesNeverReachTheBallistics)
{
    // Through the ring, with every focus and channel mode: after the bad samples every
    // value the meter keeps is still a number, and it reads what the good samples say.
    for (int focus = 0; focus <= 3; ++focus)
    {
        for (int mode = 0; mode <= 4; ++mode)
        {
            MeterTestRig rig;
            rig.set ("focus", (float) focus);
            rig.set ("channelMode", (float) mode);
            rig.feedSine (-18.0f, 1000.0, 8192);
            rig.frames (5);

            std::vector<float> l (256), r (256);
            rig.processor.captureRing.readLatest (l.data(), r.data(), 256, 0);   // the newest samples once more
            l[100] = qnan; r[101] = infinity; l[150] = -infinity; r[200] = qnan;
            rig.processor.captureRing.write (l.data(), r.data(), 256);
            rig.processor.peakLevels[0].store (infinity);                            // a stuck processor peak too
            rig.processor.peakLevels[1].store (qnan);

            rig.frames (1);
            EXPECT_TRUE (allFinite (rig.state())) << "focus " << focus << " mode " << mode;
            if (mode != 2)
            {
                EXPECT_GT (rig.state().rmsDb[0], -59.0f) << "focus " << focus << " mode " << mode;
            }
            if (focus == 0 && mode != 2)
            {
                EXPECT_NEAR (rig.state().peakDb[0], -18.0f, 0.01f) << "mode " << mode;
            }

            rig.frames (20);
            EXPECT_TRUE (allFinite (rig.state())) << "focus " << focus << " mode " << mode;
        }
    }
}

//==============================================================================
TEST (MeterMeasurement, FocusWarmUpStartsTheBlockWithSettledFilters)
{
    // 100 Hz at 0.5: the low band of a block must match the band of the same samples
    // filtered without a break from long before; a split from rest would start with a step.
    const double rate = 48000.0;
    const int warm = BandSplit::warmUpSamples (rate), block = 4096, history = 48000;
    std::vector<float> signal ((size_t) history);
    for (int i = 0; i < history; ++i)
        signal[(size_t) i] = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 100.0 * i / rate + 0.3);

    std::vector<float> continuous (signal);
    auto split = BandSplit::forRate (rate);
    for (auto& x : continuous)
        x = split.processFocus (x, 1);

    const int blockStart = history - block;
    std::vector<float> withWarmUp (signal.begin() + (blockStart - warm), signal.end());
    keepFocusBand (withWarmUp.data(), warm, block, rate, 1);
    std::vector<float> fromRest (signal.begin() + blockStart, signal.end());
    keepFocusBand (fromRest.data(), 0, block, rate, 1);

    float warmError = 0.0f, restError = 0.0f;
    for (int i = 0; i < 64; ++i)
    {
        warmError = std::max (warmError, std::abs (withWarmUp[(size_t) (warm + i)] - continuous[(size_t) (blockStart + i)]));
        restError = std::max (restError, std::abs (fromRest[(size_t) i] - continuous[(size_t) (blockStart + i)]));
    }
    EXPECT_LT (warmError, 1e-5f);
    EXPECT_GT (restError, 0.05f);
}

TEST (MeterMeasurement, FocusBandSplitPassesOverNonFiniteSamples)
{
    const double rate = 48000.0;
    const int warm = 960, block = 4096;
    std::vector<float> clean ((size_t) (warm + block));
    for (size_t i = 0; i < clean.size(); ++i)
        clean[i] = 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 300.0 * (double) i / rate);

    std::vector<float> faulty (clean);
    faulty[100] = qnan;           // in the warm-up
    faulty[(size_t) warm + 10] = infinity;
    faulty[(size_t) warm + 11] = qnan;

    std::vector<float> expected (clean);
    keepFocusBand (expected.data(), warm, block, rate, 2);
    keepFocusBand (faulty.data(), warm, block, rate, 2);

    EXPECT_FALSE (std::isfinite (faulty[(size_t) warm + 10]));   // left in place for the measurement to skip
    EXPECT_FALSE (std::isfinite (faulty[(size_t) warm + 11]));
    for (int i = 12; i < block; ++i)
        ASSERT_TRUE (std::isfinite (faulty[(size_t) (warm + i)])) << i;
    // The filters soon forget the two samples they did not see.
    for (int i = 2000; i < block; ++i)
        ASSERT_NEAR (faulty[(size_t) (warm + i)], expected[(size_t) (warm + i)], 1e-4f) << i;
}
