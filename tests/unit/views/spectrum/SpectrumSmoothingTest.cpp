/*
 * Checks the numeric steps between raw FFT bins and the drawn curve: smoothing coefficients, power
 * to decibels, per-bin attack and release, the falling history line, the gliding view range and
 * the Gaussian blur across columns. The level, history and blur functions update caller-owned
 * arrays in place, and the glides keep their state in an object, so the multi-frame tests depend
 * on call order. Expected values are worked out by hand from the starting state, so changing a
 * rate, limit or starting value means recomputing the tables.
 */
#include <gtest/gtest.h>

#include "views/spectrum/GaussianSmooth.h"
#include "views/spectrum/SpectrumSmoothing.h"

#include <cmath>
#include <limits>
#include <vector>

TEST (SpectrumSmoothing, CoefficientsFromSmoothing)
{
    // Inside the limits attack is 1 - s / 2 and release is 1 - s, so 0.3 gives 0.85 and 0.7.
    // Attack stops at 0.05, release at 0.02, and a negative s counts as 0.
    struct Case { float s, attack, release; };
    for (auto c : { Case { 0.0f, 1.0f, 1.0f }, Case { 0.3f, 0.85f, 0.7f }, Case { 0.95f, 0.525f, 0.05f },
                    Case { 1.0f, 0.5f, 0.02f }, Case { 2.5f, 0.05f, 0.02f }, Case { -1.0f, 1.0f, 1.0f } })
    {
        const auto k = smoothingCoefficients (c.s);
        EXPECT_FLOAT_EQ (k.attack, c.attack) << c.s;
        EXPECT_FLOAT_EQ (k.release, c.release) << c.s;
    }
}

TEST (SpectrumSmoothing, MagnitudeToDbIsReferencedToAFullScaleSine)
{
    // A full-scale sine peaks at n / 2, which is 0 dB. Ten times that, n * 5, reads +20 dB, so the
    // top is not clamped, while the bottom stops at -120 dB.
    constexpr int n = 4096;
    struct Case { float magnitude, db; };
    for (auto c : { Case { n / 2.0f, 0.0f }, Case { n / 4.0f, -6.0206f }, Case { n * 5.0f, 20.0f },
                    Case { 1e-9f, -120.0f }, Case { 0.0f, -120.0f }, Case { -3.0f, -120.0f },
                    Case { std::numeric_limits<float>::quiet_NaN(), -120.0f } })
    {
        // Squaring -3 would turn it into a valid 9, so negative and NaN inputs go in unsquared to
        // reach the function's own handling of them.
        const float squared = c.magnitude > 0.0f ? c.magnitude * c.magnitude : c.magnitude;
        EXPECT_NEAR (squaredMagnitudeToDb (squared, n), c.db, 1e-4f) << c.magnitude;
    }
}

// Three frames of a 0 dB bin, then two of silence, with "specSmooth" 0.5 (attack 0.75,
// release 0.5), from the -120 dB that a new size starts at.
TEST (SpectrumSmoothing, AttackAndReleaseSequence)
{
    constexpr int n = 1024;
    const auto k = smoothingCoefficients (0.5f);
    float smoothed[2] { -120.0f, -120.0f };
    // Each frame moves by coefficient times distance: -120 + 0.75 * 120 = -30, then -7.5 and
    // -1.875. Falling uses release: -1.875 - 0.5 * 118.125 = -60.9375.
    const float expected[] { -30.0f, -7.5f, -1.875f, -60.9375f, -90.46875f };

    for (int frame = 0; frame < 5; ++frame)
    {
        // The second bin stays silent throughout, which shows that bins are smoothed
        // independently.
        const float squaredMagnitudes[2] { frame < 3 ? (n / 2.0f) * (n / 2.0f) : 0.0f, 0.0f };
        smoothLevels (squaredMagnitudes, smoothed, 2, n, k);
        EXPECT_NEAR (smoothed[0], expected[frame], 1e-4f) << "frame " << frame;
        EXPECT_FLOAT_EQ (smoothed[1], -120.0f);
    }
}

TEST (SpectrumSmoothing, HistoryFalls012DbPerFrameUntilItMeetsTheCurve)
{
    std::vector<float> smoothed { -60.0f, -60.0f };
    std::vector<float> history { -50.0f, -70.0f };

    struct Step { int frame; float held; };
    // After 83 frames the line is at -50 - 83 * 0.12 = -59.96. The 84th would pass the curve at
    // -60, so it stops there.
    const Step steps[] { { 1, -50.12f }, { 2, -50.24f }, { 10, -51.2f }, { 83, -59.96f }, { 84, -60.0f }, { 100, -60.0f } };
    int frame = 0;
    for (auto s : steps)
    {
        // The frame counter carries on from one step to the next, so the steps must be listed in
        // ascending order.
        for (; frame < s.frame; ++frame)
            updateHistory (smoothed.data(), history.data(), 2, false);
        EXPECT_NEAR (history[0], s.held, 1e-3f) << "frame " << s.frame;
        EXPECT_FLOAT_EQ (history[1], -60.0f);      // a curve above the history lifts it at once
    }

    // Restarting (switched on again, or a new size) copies the curve.
    smoothed = { -20.0f, -95.0f };
    // The second bin drops from -60 to -95 in one call, which the slow fall could not do; only the
    // restart flag allows it.
    updateHistory (smoothed.data(), history.data(), 2, true);
    EXPECT_EQ (history, smoothed);
}

TEST (SpectrumGlides, OneFrameFromTheStartingValues)
{
    // The first step starts from tilt 2, floor -90 and 20 .. 20000 Hz. Tilt and floor cover a
    // quarter of the distance, the floor's target being 6 - range: 132 gives -126, so -90 - 9 =
    // -99. The frequencies glide by ratio with exponent 0.22: 20 * (150 / 20)^0.22 = 31.156.
    struct Case { float tilt, range; int focus; float tiltAfter, floorAfter, lowAfter, highAfter; };
    const Case cases[] {
        { 0.0f, 132.0f, 1, 1.5f, -99.0f, 20.0f, 7626.938f },      // Low: 20 .. 250 Hz
        { 6.0f, 48.0f, 2, 3.0f, -78.0f, 31.15613f, 12657.566f },  // Mid: 150 .. 2500 Hz
        { 2.0f, 90.0f, 3, 2.0f, -88.5f, 51.70630f, 20000.0f },    // High: 1500 .. 20000 Hz
        { 2.0f, 96.0f, 7, 2.0f, -90.0f, 51.70630f, 20000.0f },    // beyond the table: High
        { 2.0f, 96.0f, -2, 2.0f, -90.0f, 20.0f, 20000.0f },       // below it: Full
    };
    for (const auto& c : cases)
    {
        // A fresh object per case, since each row assumes the starting values.
        SpectrumGlides g;
        g.step (c.tilt, c.range, c.focus);
        EXPECT_NEAR (g.tiltDbPerOct, c.tiltAfter, 1e-5f) << c.focus;
        EXPECT_NEAR (g.floorDb, c.floorAfter, 1e-4f) << c.focus;
        EXPECT_NEAR (g.lowHz, c.lowAfter, c.lowAfter * 1e-5f) << c.focus;
        EXPECT_NEAR (g.highHz, c.highAfter, c.highAfter * 1e-5f) << c.focus;
    }
}

TEST (SpectrumGlides, SettleOnTheFocusBandAndComeBack)
{
    SpectrumGlides g;
    for (int i = 0; i < 200; ++i)
        g.step (0.0f, 108.0f, 1);
    EXPECT_NEAR (g.lowHz, 20.0f, 1e-3f);
    EXPECT_NEAR (g.highHz, 250.0f, 1e-2f);
    EXPECT_NEAR (g.floorDb, -102.0f, 1e-3f);
    EXPECT_NEAR (g.tiltDbPerOct, 0.0f, 1e-5f);

    // The same object continues from the Low band, so this covers widening the range again as well
    // as narrowing it.
    for (int i = 0; i < 200; ++i)
        g.step (0.0f, 108.0f, 0);
    EXPECT_NEAR (g.highHz, 20000.0f, 0.5f);
}

TEST (GaussianSmooth, KernelGapsAndEdges)
{
    // One scratch serves cases of different lengths and radii, so leftovers from an earlier call
    // must not affect a later one.
    GaussianSmoothScratch scratch;
    const float floor = -620.0f;
    // Any value under the floor passed to the call counts as a gap; this one lies 500 below it.
    const float gap = -1120.0f;

    // Weights are normalised over the neighbours that count. In the first case the centre is 10 /
    // (1 + 2 * 0.5591) = 4.7209; beside a gap only one neighbour remains, giving 10 / 1.5591.
    struct Case { std::vector<float> in; int radius; std::vector<float> out; };
    const Case cases[] {
        // r = 1: sigma 0.6, neighbour weight exp(-1 / 1.72) = 0.5591.
        { { 0, 0, 0, 10, 0, 0, 0 }, 1, { 0, 0, 2.6395f, 4.7209f, 2.6395f, 0, 0 } },
        // Constant stays constant, also at the edges where only the inside counts.
        { { 5, 5, 5, 5 }, 3, { 5, 5, 5, 5 } },
        // Gaps keep their value and take no part in their neighbours' means.
        { { 4, gap, 8, 8 }, 1, { 4, gap, 8, 8 } },
        { { 0, 10, gap }, 1, { 10 * 0.5591f / 1.5591f, 10 / 1.5591f, gap } },
        // Radius 0: nothing happens.
        { { 1, 9, 1 }, 0, { 1, 9, 1 } },
    };

    for (const auto& c : cases)
    {
        // The blur overwrites its input, so it works on a copy of the const case.
        auto values = c.in;
        gaussianSmooth (values.data(), (int) values.size(), floor, c.radius, scratch);
        ASSERT_EQ (values.size(), c.out.size());
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR (values[i], c.out[i], 2e-3f) << "radius " << c.radius << " index " << i;
    }
}
