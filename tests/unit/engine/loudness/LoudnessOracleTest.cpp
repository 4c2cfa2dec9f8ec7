// Cross-check against libebur128 (a test oracle only; the product does not use it):
// the same float samples go to both meters, momentary and short-term loudness are
// compared after every 100 ms block, the rest at the end.
//
// The true-peak interpolator is this meter's own design and parts from libebur128's:
// its 12-tap interpolator rolls off towards half the sample rate, so it reads the
//   peaks of full-band white noise lower (about 0.65 dB at 44.1 and 48 kHz). The noise
//   for the true-peak case is low-passed at 15 kHz, like programme material.

#include <gtest/gtest.h>

#include "engine/loudness/LoudnessMeter.h"
#include "tests/support/LoudnessSignals.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>

using namespace loudness_test;

namespace
{
    struct Deviation
    {
        double momentary = 0.0, shortTerm = 0.0, integrated = 0.0, range = 0.0, truePeakDb = 0.0;
        double ourRange = 0.0, ourIntegrated = 0.0;
    };

    struct EburDeleter
    {
        void operator() (ebur128_state* s) const { ebur128_destroy (&s); }
    };

    /** Largest differences (ours minus libebur128, by magnitude) over the signal.
        Momentary and short-term are compared while their window holds some signal (not
        only silence and the filters' decay after it) and both read above -70 LUFS. */
    Deviation compare (const Stereo& s, double fs, bool compareWindows = true)
    {
        LoudnessMeter ours;
        ours.prepare (fs);

        std::unique_ptr<ebur128_state, EburDeleter> oracle (ebur128_init (
            2, (unsigned long) fs, EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK));
        if (oracle == nullptr)
        {
            ADD_FAILURE() << "libebur128 did not initialise";
            return {};
        }

        Deviation d;
        auto track = [] (double& worst, double a, double b)
        {
            if (a > -70.0 && b > -70.0 && std::abs (a - b) > std::abs (worst))
                worst = a - b;
        };

        const int blockSize = (int) std::lround (fs * 0.1);
        const int momentaryLength = (int) (fs * 0.4), shortTermLength = (int) (fs * 3.0);
        std::vector<float> interleaved (2 * (size_t) blockSize);
        int lastSound = -1 - shortTermLength;

        for (int pos = 0; pos < s.size(); pos += blockSize)
        {
            const int n = std::min (blockSize, s.size() - pos);
            ours.process (s.left.data() + pos, s.right.data() + pos, n);
            for (int i = 0; i < n; ++i)
            {
                const float l = s.left[(size_t) (pos + i)], r = s.right[(size_t) (pos + i)];
                interleaved[2 * (size_t) i] = l;
                interleaved[2 * (size_t) i + 1] = r;
                if (l != 0.0f || r != 0.0f)
                    lastSound = pos + i;
            }
            ebur128_add_frames_float (oracle.get(), interleaved.data(), (size_t) n);

            const int done = pos + n;
            double m = 0.0, st = 0.0;
            if (! compareWindows)
                continue;
            if (done >= momentaryLength && done - lastSound <= momentaryLength
                && ebur128_loudness_momentary (oracle.get(), &m) == EBUR128_SUCCESS)
                track (d.momentary, ours.momentaryLufs.load(), m);
            if (done >= shortTermLength && done - lastSound <= shortTermLength
                && ebur128_loudness_shortterm (oracle.get(), &st) == EBUR128_SUCCESS)
                track (d.shortTerm, ours.shortTermLufs.load(), st);
        }

        double integrated = 0.0, range = 0.0, peakLeft = 0.0, peakRight = 0.0;
        ebur128_loudness_global (oracle.get(), &integrated);
        ebur128_loudness_range (oracle.get(), &range);
        ebur128_true_peak (oracle.get(), 0, &peakLeft);
        ebur128_true_peak (oracle.get(), 1, &peakRight);
        d.integrated = ours.integratedLufs.load() - integrated;
        d.range = ours.loudnessRange.load() - range;
        d.truePeakDb = toDb (ours.truePeak.load()) - toDb (std::max (peakLeft, peakRight));
        d.ourRange = ours.loudnessRange.load();
        d.ourIntegrated = ours.integratedLufs.load();
        return d;
    }

    /** Noise in 4 s steps of level: gating and a wide loudness range. */
    Stereo noiseSteps (double fs, double lowPassHz = 0.0)
    {
        SignalBuilder b (fs);
        for (double level : { -20.0, -32.0, -14.0, -26.0, -45.0, -18.0, -24.0, -30.0 })
            b.noise (level, 4.0, lowPassHz);
        return b.signal;
    }

    /** Tone bursts with gaps across the band, the shelf's corner included; the high ones
        peak between the samples. */
    Stereo toneBursts (double fs)
    {
        struct Burst { double frequency, peakDb, phaseDegrees; };
        const Burst bursts[] { { 100.0, -20.0, 0.0 }, { 8000.0, -12.0, 30.0 }, { 200.0, -35.0, 0.0 },
                               { 11025.0, -6.0, 45.0 }, { 60.0, -26.0, 0.0 }, { 12000.0, -3.0, 22.5 },
                               { 150.0, -45.0, 0.0 }, { 7000.0, -16.0, 60.0 }, { 250.0, -22.0, 0.0 },
                               { 13500.0, -9.0, 10.0 }, { 1000.0, -18.0, 0.0 }, { 2500.0, -24.0, 15.0 },
                               { 1681.0, -30.0, 0.0 } };
        SignalBuilder b (fs);
        for (const auto& burst : bursts)
            b.sine (burst.frequency, burst.peakDb, 3.5, burst.phaseDegrees).silence (0.5);
        return b.signal;
    }

    enum Compared { loudness = 1, truePeak = 2, everything = 3 };

    void expectAgreement (const char* what, double fs, const Deviation& d, int compared)
    {
        std::cout << "[          ] " << what << " at " << fs << " Hz, ours minus libebur128: momentary " << d.momentary
                  << ", short-term " << d.shortTerm << ", integrated " << d.integrated << " (" << d.ourIntegrated
                  << " LUFS), range " << d.range << " (" << d.ourRange << " LU), true peak " << d.truePeakDb << " dB\n";

        if ((compared & loudness) != 0)
        {
            EXPECT_LE (std::abs (d.momentary), 0.1) << what << ", " << fs;
            EXPECT_LE (std::abs (d.shortTerm), 0.1) << what << ", " << fs;
            EXPECT_LE (std::abs (d.integrated), 0.1) << what << ", " << fs;
            EXPECT_LE (std::abs (d.range), 1.0) << what << ", " << fs;
        }
        if ((compared & truePeak) != 0)
        {
            EXPECT_LE (std::abs (d.truePeakDb), fs < 90000.0 ? 0.2 : 0.5) << what << ", " << fs;
        }
    }
}

class LoudnessOracle : public testing::TestWithParam<double> {};

TEST_P (LoudnessOracle, NoiseAgreesWithLibebur128)
{
    const double fs = GetParam();
    const auto white = compare (noiseSteps (fs), fs);
    EXPECT_GT (white.ourRange, 10.0);   // the steps spread the short-term levels
    expectAgreement ("white noise steps", fs, white, loudness);
    expectAgreement ("noise steps below 15 kHz", fs, compare (noiseSteps (fs, 15000.0), fs, false), truePeak);
}

TEST_P (LoudnessOracle, ToneBurstsAgreeWithLibebur128)
{
    const double fs = GetParam();
    expectAgreement ("tone bursts", fs, compare (toneBursts (fs), fs), everything);
}

INSTANTIATE_TEST_SUITE_P (Rates, LoudnessOracle, testing::Values (44100.0, 48000.0, 96000.0),
                          [] (const testing::TestParamInfo<double>& rate) { return std::to_string ((int) rate.param) + "Hz"; });

// Near the shelf's corner, where a K-weighting that is not BS.1770's would show first,
// the two meters read a 1 kHz sine alike.
TEST (LoudnessOracleAt1kHz, ReadsTheStandardsLoudness)
{
    const double expected = 0.0;

    const auto d = compare (SignalBuilder (48000.0).sine (1000.0, -23.0, 10.0).signal, 48000.0);
    EXPECT_NEAR (d.momentary, expected, 0.01);
    EXPECT_NEAR (d.shortTerm, expected, 0.01);
    EXPECT_NEAR (d.integrated, expected, 0.06);   // plus the 0.1 LU bins of the gating histogram
    EXPECT_NEAR (d.truePeakDb, 0.0, 0.01);
}
