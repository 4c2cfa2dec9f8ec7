// The synthetic test signals of EBU Tech 3341 (loudness metering) and EBU Tech 3342
// (loudness range) that apply to a stereo meter, built from their descriptions at
// 48 kHz: 1 kHz stereo sines whose levels are peak dBFS in each channel.

#include <gtest/gtest.h>

#include "engine/loudness/LoudnessMeter.h"
#include "tests/support/LoudnessSignals.h"

#include <algorithm>
#include <limits>

using namespace loudness_test;

namespace
{
    constexpr double fs = 48000.0;

    struct Segment { double peakDb, seconds; };

    /** The level of a segment of silence. */
    constexpr double silent = -std::numeric_limits<double>::infinity();

    Stereo tones (std::initializer_list<Segment> segments, int repeats = 1, double gainDb = 0.0)
    {
        SignalBuilder b (fs);
        for (int r = 0; r < repeats; ++r)
            for (auto s : segments)
                b.sine (1000.0, s.peakDb + gainDb, s.seconds);
        return b.signal;
    }
}

TEST (LoudnessEbu, KWeightingIsTheStandardsFilter)
{
    // The response at 48 kHz equals that of the coefficients BS.1770 publishes.
    LoudnessMeter meter;
    meter.prepare (fs);
    for (double f : { 20.0, 100.0, 997.0, 1000.0, 1500.0, 4000.0, 10000.0, 20000.0 })
        EXPECT_NEAR (kWeightingDifferenceDb (meter, f), 0.0, 1e-6) << f;
}

// Tech 3341 cases 1 to 5: steady sines and the gating sequences.
TEST (LoudnessEbu, Tech3341SteadySinesAndGating)
{
    struct Case
    {
        const char* name;
        Stereo signal;
        double expected;
        bool momentaryAndShortTerm;
    };
    const Case cases[] {
        { "1: -23 dBFS, 20 s", tones ({ { -23.0, 20.0 } }), -23.0, true },
        { "2: -33 dBFS, 20 s", tones ({ { -33.0, 20.0 } }), -33.0, true },
        { "3: -36, -23, -36 dBFS for 10, 60, 10 s", tones ({ { -36.0, 10.0 }, { -23.0, 60.0 }, { -36.0, 10.0 } }), -23.0, false },
        { "4: -72, -36, -23, -36, -72 dBFS for 10, 10, 20, 10, 10 s",
          tones ({ { -72.0, 10.0 }, { -36.0, 10.0 }, { -23.0, 20.0 }, { -36.0, 10.0 }, { -72.0, 10.0 } }), -23.0, false },
        { "5: -26, -20, -26 dBFS for 20, 20.1, 20 s", tones ({ { -26.0, 20.0 }, { -20.0, 20.1 }, { -26.0, 20.0 } }), -23.0, false },
    };

    for (const auto& c : cases)
    {
        LoudnessMeter meter;
        meter.prepare (fs);
        meter.truePeakEnabled = 0;
        feed (meter, c.signal, 4096);

        EXPECT_NEAR (meter.integratedLufs.load(), c.expected, 0.1) << c.name;
        if (c.momentaryAndShortTerm)
        {
            EXPECT_NEAR (meter.momentaryLufs.load(), c.expected, 0.1) << c.name;
            EXPECT_NEAR (meter.shortTermLufs.load(), c.expected, 0.1) << c.name;
        }
    }
}

// Tech 3341 cases 9 and 12: a level that alternates within one window length reads
// constant once the window has filled (-23 LUFS by energy).
TEST (LoudnessEbu, Tech3341AlternatingLevelsReadConstant)
{
    struct Case
    {
        const char* name;
        Stereo signal;
        double settledAfter;
        bool shortTerm;
    };
    const Case cases[] {
        { "9: 1.34 s at -20 dBFS, 1.66 s at -30 dBFS, 5 times; short-term after 3 s",
          tones ({ { -20.0, 1.34 }, { -30.0, 1.66 } }, 5), 3.0, true },
        { "12: 0.18 s at -20 dBFS, 0.22 s at -30 dBFS, 25 times; momentary after 1 s",
          tones ({ { -20.0, 0.18 }, { -30.0, 0.22 } }, 25), 1.0, false },
    };

    const double expected = -23.0;
    for (const auto& c : cases)
    {
        LoudnessMeter meter;
        meter.prepare (fs);
        meter.truePeakEnabled = 0;
        double lowest = 0.0, highest = -200.0;
        int readings = 0;

        // Read ten times per 100 ms, at block boundaries that do not line up with the steps.
        feed (meter, c.signal, 479, [&] (int samples)
        {
            if (samples < c.settledAfter * fs)
                return;
            const double v = c.shortTerm ? meter.shortTermLufs.load() : meter.momentaryLufs.load();
            lowest = std::min (lowest, v);
            highest = std::max (highest, v);
            ++readings;
        });

        ASSERT_GT (readings, 100) << c.name;
        EXPECT_NEAR (lowest, expected, 0.1) << c.name;
        EXPECT_NEAR (highest, expected, 0.1) << c.name;
    }
}

// Tech 3341 cases 15 to 19: true peak of sines whose peaks fall between the samples,
// within +0.2 / -0.4 dB.
TEST (LoudnessEbu, Tech3341TruePeakSines)
{
    struct Case
    {
        const char* name;
        double frequency, phaseDegrees, peakDb, expectedDbTp;
    };
    const Case cases[] {
        { "15: fs/4, 0 degrees, -6 dBFS", fs / 4.0, 0.0, -6.0, -6.0 },
        { "16: fs/4, 45 degrees, -6 dBTP", fs / 4.0, 45.0, -6.0, -6.0 },
        { "17: fs/6, 60 degrees, -6 dBTP", fs / 6.0, 60.0, -6.0, -6.0 },
        { "18: fs/8, 67.5 degrees, -6 dBTP", fs / 8.0, 67.5, -6.0, -6.0 },
        { "19: fs/4, 45 degrees, +3 dBTP (samples at 0 dBFS)", fs / 4.0, 45.0, 3.0103, 3.0 },
    };

    for (const auto& c : cases)
    {
        LoudnessMeter meter;
        meter.prepare (fs);
        const auto sine = SignalBuilder (fs).sine (c.frequency, c.peakDb, 1.0, c.phaseDegrees).signal;

        // The sine starts at full level out of silence, and any interpolator rings at
        // that step: the reading starts after the first 0.1 s.
        const int onset = (int) (0.1 * fs);
        meter.process (sine.left.data(), sine.right.data(), onset);
        meter.truePeak.store (0.0f);
        meter.process (sine.left.data() + onset, sine.right.data() + onset, sine.size() - onset);
        const double measured = toDb (meter.truePeak.load());
        EXPECT_LE (measured, c.expectedDbTp + 0.2) << c.name;
        EXPECT_GE (measured, c.expectedDbTp - 0.4) << c.name;
    }
}

// Tech 3342 cases 1 to 4: loudness range of level steps, within 1 LU.
TEST (LoudnessEbu, Tech3342LoudnessRange)
{
    struct Case
    {
        const char* name;
        Stereo signal;
        double expected;
    };
    const Case cases[] {
        { "1: 20 s at -20 dBFS, 20 s at -30 dBFS", tones ({ { -20.0, 20.0 }, { -30.0, 20.0 } }), 10.0 },
        { "2: 20 s at -20 dBFS, 20 s at -15 dBFS", tones ({ { -20.0, 20.0 }, { -15.0, 20.0 } }), 5.0 },
        { "3: 20 s at -40 dBFS, 20 s at -20 dBFS", tones ({ { -40.0, 20.0 }, { -20.0, 20.0 } }), 20.0 },
        { "4: -50, -35, -20, -35, -50 dBFS, 20 s each",
          tones ({ { -50.0, 20.0 }, { -35.0, 20.0 }, { -20.0, 20.0 }, { -35.0, 20.0 }, { -50.0, 20.0 } }), 15.0 },
        // Silence between two quiet tones: its short-term blocks fall under the -70 LUFS
        // absolute gate and must not count (they would stretch the range to 20 LU).
        { "20 s at -50 dBFS, 20 s of silence, 20 s at -60 dBFS",
          tones ({ { -50.0, 20.0 }, { silent, 20.0 }, { -60.0, 20.0 } }), 10.0 },
    };

    for (const auto& c : cases)
    {
        LoudnessMeter meter;
        meter.prepare (fs);
        meter.truePeakEnabled = 0;
        feed (meter, c.signal, 4096);
        EXPECT_NEAR (meter.loudnessRange.load(), c.expected, 1.0) << c.name;
    }
}
