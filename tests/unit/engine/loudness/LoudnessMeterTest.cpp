#include <gtest/gtest.h>

#include "engine/KaveloAudioProcessor.h"
#include "engine/loudness/LoudnessMeter.h"
#include "engine/loudness/LoudnessReset.h"
#include "tests/support/LoudnessSignals.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

using namespace loudness_test;

namespace
{
    struct Readouts
    {
        float momentary, shortTerm, integrated, momentaryMax, shortTermMax, truePeak, range;
        int blocks;

        /** Equal in everything but the maxima (which follow the readings published per block). */
        bool sameMeasurement (const Readouts& o) const
        {
            return momentary == o.momentary && shortTerm == o.shortTerm && integrated == o.integrated
                && truePeak == o.truePeak && range == o.range && blocks == o.blocks;
        }

        bool operator== (const Readouts& o) const
        {
            return sameMeasurement (o) && momentaryMax == o.momentaryMax && shortTermMax == o.shortTermMax;
        }
    };

    Readouts read (const LoudnessMeter& m)
    {
        return { m.momentaryLufs.load(), m.shortTermLufs.load(), m.integratedLufs.load(), m.momentaryMaxLufs.load(),
                 m.shortTermMaxLufs.load(), m.truePeak.load(), m.loudnessRange.load(), m.gatedBlockCount.load() };
    }

    void expectNoValues (const LoudnessMeter& m)
    {
        const auto r = read (m);
        for (float v : { r.momentary, r.shortTerm, r.integrated, r.momentaryMax, r.shortTermMax })
            EXPECT_EQ (v, -100.0f);
        EXPECT_EQ (r.truePeak, 0.0f);
        EXPECT_EQ (r.range, 0.0f);
        EXPECT_EQ (r.blocks, 0);
    }
}

TEST (LoudnessMeter, ReadsNoValueBeforeTheFirstBlockAfterConstructionOrPrepare)
{
    LoudnessMeter meter;
    expectNoValues (meter);

    meter.prepare (48000.0);
    expectNoValues (meter);

    feed (meter, SignalBuilder (48000.0).noise (-20.0, 5.0).signal);
    ASSERT_GT (meter.gatedBlockCount.load(), 0);
    meter.prepare (44100.0);
    expectNoValues (meter);

    // An unprepared meter ignores blocks rather than touching arrays it does not have.
    LoudnessMeter unprepared;
    const float x[4] {};
    unprepared.process (x, x, 4);
    expectNoValues (unprepared);
}

TEST (LoudnessMeter, KWeightingCoefficientsAt48kHz)
{
    LoudnessMeter meter;
    meter.prepare (48000.0);
    const auto& shelf = meter.getShelfCoefficients();
    const auto& highPass = meter.getHighPassCoefficients();

    struct Case { const char* name; double actual, expected; };
    const Case cases[] {
        // The coefficients ITU-R BS.1770 publishes for 48 kHz.
        { "shelf b0", shelf[0], 1.53512485958697 }, { "shelf b1", shelf[1], -2.69169618940638 },
        { "shelf b2", shelf[2], 1.19839281085285 }, { "shelf a1", shelf[3], -1.69065929318241 },
        { "shelf a2", shelf[4], 0.73248077421585 },
        { "high-pass b0", highPass[0], 1.0 }, { "high-pass b1", highPass[1], -2.0 },
        { "high-pass b2", highPass[2], 1.0 }, { "high-pass a1", highPass[3], -1.99004745483398 },
        { "high-pass a2", highPass[4], 0.99007225036621 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.actual, c.expected, 1e-9) << c.name;
}

// The filter is designed for the rate in use: its response below 10 kHz is (almost) the
// same at every rate, which coefficients designed for 48 kHz alone would not give. What
// remains is the bilinear transform's warping and the high-pass's passband gain, which
// follows the standard's 48 kHz form at every rate: a few hundredths of a dB.
TEST (LoudnessMeter, KWeightingResponseIsTheSameAtEveryRate)
{
    LoudnessMeter reference;
    reference.prepare (48000.0);

    for (double fs : { 44100.0, 96000.0, 192000.0 })
    {
        LoudnessMeter meter;
        meter.prepare (fs);
        for (double f : { 20.0, 100.0, 1000.0, 3000.0 })
        {
            const double expected = cascadeGainDb (reference.getShelfCoefficients(), reference.getHighPassCoefficients(), f, 48000.0);
            EXPECT_NEAR (cascadeGainDb (meter.getShelfCoefficients(), meter.getHighPassCoefficients(), f, fs), expected, 0.04)
                << fs << " Hz rate, " << f << " Hz";
        }
    }
}

TEST (LoudnessMeter, TruePeakInterpolatorTaps)
{
    struct BesselCase { double x, expected; };
    for (auto c : { BesselCase { 0.0, 1.0 }, { 1.0, 1.2660658777520084 }, { 2.5, 3.289839144050123 }, { 9.0, 1093.5883545113747 } })
        EXPECT_NEAR (besselI0 (c.x), c.expected, 1e-13 * c.expected) << c.x;

    LoudnessMeter meter;
    meter.prepare (48000.0);
    const auto& taps = meter.getTruePeakTaps();

    for (int n = 0; n < 12; ++n)
    {
        EXPECT_NEAR (taps[0][(size_t) n], n == 5 ? 1.0 : 0.0, 1e-15) << "phase 0 is the sample six back, tap " << n;
        EXPECT_NEAR (taps[2][(size_t) n], taps[2][(size_t) (11 - n)], 1e-15) << "phase 2 is symmetric, tap " << n;
        EXPECT_NEAR (taps[3][(size_t) n], taps[1][(size_t) (11 - n)], 1e-15) << "phase 3 is phase 1 reversed, tap " << n;
    }
    EXPECT_NEAR (taps[2][5], 0.614634, 1e-6);
    EXPECT_NEAR (taps[2][6], 0.614634, 1e-6);

    for (const auto& phase : taps)
    {
        double sum = 0.0;
        for (double t : phase)
            sum += t;
        EXPECT_NEAR (sum, 1.0, 1e-15);
    }
}

// The first gating block is counted at the first 100 ms step with a full 400 ms window,
// then one per step; blocks arrive the same whatever the host's block size.
TEST (LoudnessMeter, GatingBlocksArriveEvery100msOnceTheWindowIsFull)
{
    struct Case { double fs; int samples, blocks; };
    const Case cases[] {
        { 48000.0, 19199, 0 }, { 48000.0, 19200, 1 }, { 48000.0, 23999, 1 }, { 48000.0, 24000, 2 }, { 48000.0, 48000, 7 },
        { 44100.0, 17639, 0 }, { 44100.0, 17640, 1 }, { 44100.0, 44100, 7 },
    };

    for (const auto& c : cases)
        for (int blockSize : { 1000, 4800, 65536 })
        {
            LoudnessMeter meter;
            meter.prepare (c.fs);
            SignalBuilder b (c.fs);
            b.sine (997.0, -20.0, c.samples / c.fs);
            ASSERT_EQ (b.signal.size(), c.samples);
            feed (meter, b.signal, blockSize);
            EXPECT_EQ (meter.gatedBlockCount.load(), c.blocks) << c.fs << " Hz, " << c.samples << " samples in blocks of " << blockSize;
        }
}

// Short-term blocks start once 3 s are measured (sample 144000 at 48 kHz) and the range
// needs 20 of them: with a level rising 1 dB a second it appears exactly at the 20th.
TEST (LoudnessMeter, LoudnessRangeAppearsWithTheTwentiethShortTermBlock)
{
    SignalBuilder b (48000.0);
    for (int second = 0; second < 5; ++second)
        for (int tenth = 0; tenth < 10; ++tenth)
            b.sine (500.0, -30.0 + second + 0.1 * tenth, 0.1);

    const int twentieth = 144000 + 19 * 4800;
    for (auto [samples, expectRange] : { std::pair { twentieth - 1, false }, { twentieth, true } })
    {
        LoudnessMeter meter;
        meter.prepare (48000.0);
        meter.process (b.signal.left.data(), b.signal.right.data(), samples);
        if (expectRange)
            EXPECT_NEAR (meter.loudnessRange.load(), 1.7f, 0.15f) << samples;   // 10th to 95th percentile of 1.9 LU
        else
            EXPECT_EQ (meter.loudnessRange.load(), 0.0f) << samples;
    }
}

TEST (LoudnessMeter, SilenceReadsTheFloorAndNoIntegratedValue)
{
    for (double fs : { 44100.0, 48000.0 })
    {
        LoudnessMeter meter;
        meter.prepare (fs);
        feed (meter, SignalBuilder (fs).silence (4.0).signal);
        EXPECT_EQ (meter.momentaryLufs.load(), silenceFloor);
        EXPECT_EQ (meter.shortTermLufs.load(), silenceFloor);
        EXPECT_EQ (meter.integratedLufs.load(), -100.0f);
        EXPECT_EQ (meter.gatedBlockCount.load(), 0);
        EXPECT_EQ (meter.loudnessRange.load(), 0.0f);
        EXPECT_EQ (meter.truePeak.load(), 0.0f);
    }
}

// Steady sines, stereo and mono: the power is the sum of the channels present.
TEST (LoudnessMeter, SteadySinesReadTheirLoudness)
{
    const auto tone = SignalBuilder (48000.0).sine (997.0, -20.0, 0.5).signal;   // amplitude 0.1

    LoudnessMeter stereo, mono;
    stereo.prepare (48000.0);
    mono.prepare (48000.0);
    feed (stereo, tone);
    mono.process (tone.left.data(), nullptr, tone.size());

    // -20 dB of power in two channels, +0.69 dB of K-weighting near 1 kHz, -0.691.
    EXPECT_NEAR (stereo.momentaryLufs.load(), -20.0f, 0.01f);
    EXPECT_NEAR (mono.momentaryLufs.load(), -20.0f - 3.0103f, 0.01f);
    EXPECT_NEAR (stereo.truePeak.load(), 0.1f, 0.0005f);
    EXPECT_EQ (mono.truePeak.load(), stereo.truePeak.load());

    // Before the 3 s window has filled, its sum is still divided by the full 3 s.
    EXPECT_NEAR (stereo.shortTermLufs.load(), stereo.momentaryLufs.load() + 10.0f * std::log10 (0.5f / 3.0f), 0.02f);
}

// A mono block is in both channels: the right channel's true-peak history must follow it,
// not keep the stereo samples before it. Loud right, mono silence, then stereo silence:
// the last block has nothing to interpolate but silence.
TEST (LoudnessMeter, MonoBlocksRenewTheRightChannelsTruePeakHistory)
{
    LoudnessMeter meter;
    meter.prepare (48000.0);
    const auto loud = SignalBuilder (48000.0).sine (12000.0, 0.0, 0.01, 45.0).signal;
    const std::vector<float> silence ((size_t) loud.size(), 0.0f);

    meter.process (silence.data(), loud.right.data(), loud.size());
    ASSERT_GT (meter.truePeak.load(), 0.9f);
    meter.process (silence.data(), nullptr, loud.size());
    meter.truePeak.store (0.0f);
    meter.process (silence.data(), silence.data(), loud.size());
    EXPECT_EQ (meter.truePeak.load(), 0.0f);
}

// Gating blocks above 9.85 LUFS all land in the top bin (9.9 LUFS).
TEST (LoudnessMeter, IntegratedLoudnessTopsOutAtTheLastBin)
{
    LoudnessMeter meter;
    meter.prepare (48000.0);
    feed (meter, SignalBuilder (48000.0).sine (997.0, 14.0, 2.0).signal);
    ASSERT_GT (meter.momentaryLufs.load(), 13.0f);
    EXPECT_NEAR (meter.integratedLufs.load(), 9.9f, 1e-4f);
}

TEST (LoudnessMeter, TruePeakFindsThePeaksBetweenSamples)
{
    // A quarter-rate sine at 45 degrees: every sample is +-0.7071, the wave peaks at 1.
    const auto s = SignalBuilder (48000.0).sine (12000.0, 0.0, 0.1, 45.0).signal;

    LoudnessMeter meter;
    meter.prepare (48000.0);
    feed (meter, s);
    EXPECT_NEAR (meter.truePeak.load(), 1.0075f, 0.0005f);

    // Switched off, the reading stays where it was, even for a louder signal.
    meter.truePeakEnabled = 0;
    feed (meter, SignalBuilder (48000.0).sine (12000.0, 6.0, 0.1, 45.0).signal);
    EXPECT_NEAR (meter.truePeak.load(), 1.0075f, 0.0005f);
}

// However the host cuts the signal into blocks, every measurement is the same to the bit;
// only the maxima, taken from the readings published once per block, may differ.
TEST (LoudnessMeter, BlockSizeDoesNotChangeAnyReading)
{
    SignalBuilder b (44100.0);
    for (double level : { -20.0, -35.0, -12.0, -50.0, -26.0, -18.0, -30.0 })
        b.noise (level, 1.3).sine (3100.0, level, 0.4, 30.0);

    Readouts expected {};
    for (int blockSize : { b.signal.size(), 1, 37, 512, 4410 })
    {
        LoudnessMeter meter;
        meter.prepare (44100.0);
        feed (meter, b.signal, blockSize);
        const auto r = read (meter);
        ASSERT_GT (r.range, 0.0f);
        if (blockSize == b.signal.size())
            expected = r;
        else
            EXPECT_TRUE (r.sameMeasurement (expected)) << "block size " << blockSize;
    }
}

TEST (LoudnessMeter, ResetClearsTheStatisticsAndKeepsTheWindows)
{
    LoudnessMeter meter;
    meter.prepare (48000.0);
    feed (meter, SignalBuilder (48000.0).noise (-10.0, 2.0).noise (-30.0, 6.0).signal, 4800);
    ASSERT_GT (meter.loudnessRange.load(), 0.0f);
    ASSERT_GT (meter.gatedBlockCount.load(), 70);
    const float momentary = meter.momentaryLufs.load();
    const float shortTerm = meter.shortTermLufs.load();

    requestLoudnessReset (meter);

    EXPECT_EQ (meter.integratedLufs.load(), -100.0f);
    EXPECT_EQ (meter.momentaryMaxLufs.load(), -100.0f);
    EXPECT_EQ (meter.shortTermMaxLufs.load(), -100.0f);
    EXPECT_EQ (meter.truePeak.load(), 0.0f);
    EXPECT_EQ (meter.loudnessRange.load(), 0.0f);
    EXPECT_EQ (meter.gatedBlockCount.load(), 0);
    EXPECT_TRUE (meter.resetRequested.load());
    EXPECT_EQ (meter.momentaryLufs.load(), momentary);
    EXPECT_EQ (meter.shortTermLufs.load(), shortTerm);

    // The next block clears the histograms: one 100 ms step later a single gating block
    // counts, and the loud start no longer weighs on the integrated loudness. The windows
    // were kept, so momentary and short-term carry on from the material before.
    const auto quiet = SignalBuilder (48000.0).noise (-30.0, 0.1).signal;
    meter.process (quiet.left.data(), quiet.right.data(), quiet.size());
    EXPECT_FALSE (meter.resetRequested.load());
    EXPECT_EQ (meter.gatedBlockCount.load(), 1);
    EXPECT_NEAR (meter.integratedLufs.load(), meter.momentaryLufs.load(), 0.06f);
    EXPECT_NEAR (meter.momentaryLufs.load(), momentary, 0.3f);
    EXPECT_NEAR (meter.shortTermLufs.load(), shortTerm, 0.3f);
    EXPECT_EQ (meter.momentaryMaxLufs.load(), meter.momentaryLufs.load());
    EXPECT_EQ (meter.shortTermMaxLufs.load(), meter.shortTermLufs.load());
    EXPECT_GT (meter.truePeak.load(), 0.0f);
    EXPECT_EQ (meter.loudnessRange.load(), 0.0f);   // fewer than 20 short-term blocks again
}

// Half an hour of full-scale noise, then silence: the windows must come back to the true
// floor. Sums that only ever add the new power and subtract the old one drift by rounding:
// with this very signal they end at -119.3 LUFS momentary and -120.2 short-term, with
// others below the floor or below zero, where the logarithm gives NaN. 8 kHz keeps the
// half hour quick; the drift grows with the number of samples, not with the rate.
TEST (LoudnessMeter, LongLoudMaterialThenSilenceReadsTheTrueFloor)
{
    const double fs = 8000.0;
    LoudnessMeter meter;
    meter.prepare (fs);
    meter.truePeakEnabled = 0;

    SignalBuilder noise (fs);
    const int blockSize = 1024;
    std::vector<float> left (blockSize), right (blockSize);
    bool allFinite = true;
    auto checkFinite = [&]
    {
        for (float v : { meter.momentaryLufs.load(), meter.shortTermLufs.load(), meter.integratedLufs.load(), meter.loudnessRange.load() })
            allFinite = allFinite && std::isfinite (v);
    };

    const auto start = std::chrono::steady_clock::now();
    for (int64_t pos = 0; pos < (int64_t) (fs * 1800.0); pos += blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            left[(size_t) i] = (float) noise.uniform();
            right[(size_t) i] = (float) noise.uniform();
        }
        meter.process (left.data(), right.data(), blockSize);
        checkFinite();
    }
    ASSERT_GT (meter.momentaryLufs.load(), -3.0f);

    std::fill (left.begin(), left.end(), 0.0f);
    std::fill (right.begin(), right.end(), 0.0f);
    for (int64_t pos = 0; pos < (int64_t) (fs * 4.0); pos += blockSize)
    {
        meter.process (left.data(), right.data(), blockSize);
        checkFinite();
    }

    EXPECT_TRUE (allFinite);
    EXPECT_EQ (meter.momentaryLufs.load(), silenceFloor);
    EXPECT_EQ (meter.shortTermLufs.load(), silenceFloor);
    std::cout << "[          ] half an hour at 8 kHz measured in "
              << std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count() << " s\n";
}

// NaN and infinite samples measure as silence instead of poisoning every later reading.
TEST (LoudnessMeter, NonFiniteSamplesMeasureAsSilence)
{
    auto clean = SignalBuilder (48000.0).noise (-20.0, 4.0).signal;
    auto dirty = clean;
    for (int i : { 1000, 50000, 50001, 150000 })
    {
        clean.left[(size_t) i] = clean.right[(size_t) i] = 0.0f;
        dirty.left[(size_t) i] = std::numeric_limits<float>::quiet_NaN();
        dirty.right[(size_t) i] = i % 2 == 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    }

    LoudnessMeter a, b;
    a.prepare (48000.0);
    b.prepare (48000.0);
    feed (a, clean);
    feed (b, dirty);
    EXPECT_TRUE (read (a) == read (b));
    EXPECT_TRUE (std::isfinite (b.integratedLufs.load()));
}

// The processor prepares its meter for the host's rate and feeds it every block.
TEST (LoudnessMeter, TheProcessorFeedsItsMeterAtTheHostRate)
{
    KaveloAudioProcessor processor;
    processor.prepareToPlay (44100.0, 441);

    const auto tone = SignalBuilder (44100.0).sine (997.0, -20.0, 1.0).signal;
    juce::MidiBuffer midi;
    for (int pos = 0; pos < tone.size(); pos += 441)
    {
        juce::AudioBuffer<float> buffer (2, 441);
        buffer.copyFrom (0, 0, tone.left.data() + pos, 441);
        buffer.copyFrom (1, 0, tone.right.data() + pos, 441);
        processor.processBlock (buffer, midi);
    }

    auto& meter = processor.loudnessMeter;
    EXPECT_EQ (meter.gatedBlockCount.load(), 7);
    EXPECT_NEAR (meter.momentaryLufs.load(), -20.0f, 0.02f);
    EXPECT_NEAR (meter.integratedLufs.load(), -20.0f, 0.06f);
}
