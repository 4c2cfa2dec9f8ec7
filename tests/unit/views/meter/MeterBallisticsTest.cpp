/*
 * Checks the motion of the level meters: a speed from 0 to 1 is turned into a set of rates, and
 * each step function moves one displayed value by one frame. MeterState::apply combines these
 * steps for a whole measurement and keeps the result, so every frame starts from the one before.
 * Two kinds of motion appear: RMS values cover a fraction of the remaining distance, while peaks
 * and holds jump up at once and fall by a fixed number of dB.
 */
#include <gtest/gtest.h>

#include "views/meter/MeterBallistics.h"
#include "views/meter/MeterState.h"

TEST (MeterBallistics, RatesFollowTheMeterSpeed)
{
    struct Case { float speed, peakFall, attack, release, slow, mean, meanHold; };
    // Every rate runs linearly between the outer rows and gets smaller as the speed rises. The
    // middle row is their mean: the peak fall is (0.15 + 0.025) / 2 = 0.0875 and the attack (0.4 +
    // 0.09) / 2 = 0.245.
    const Case cases[] {
        { 0.0f, 0.15f,   0.4f,   0.12f, 0.09f, 0.06f,  0.05f },
        { 0.5f, 0.0875f, 0.245f, 0.07f, 0.06f, 0.036f, 0.031f },
        { 1.0f, 0.025f,  0.09f,  0.02f, 0.03f, 0.012f, 0.012f },
    };
    for (const auto& c : cases)
    {
        const auto b = MeterBallistics::forSpeed (c.speed);
        EXPECT_NEAR (b.peakFallDb, c.peakFall, 1e-6f) << c.speed;
        EXPECT_NEAR (b.rmsAttack, c.attack, 1e-6f) << c.speed;
        EXPECT_NEAR (b.rmsRelease, c.release, 1e-6f) << c.speed;
        EXPECT_NEAR (b.rmsSlow, c.slow, 1e-6f) << c.speed;
        EXPECT_NEAR (b.meanRms, c.mean, 1e-6f) << c.speed;
        EXPECT_NEAR (b.meanHoldFallDb, c.meanHold, 1e-6f) << c.speed;
        // Hold fall and clip fade do not depend on the speed.
        EXPECT_EQ (b.holdFallDb, 0.4f);
        EXPECT_EQ (b.clipFade, 0.012f);
    }
}

TEST (MeterBallistics, FirstStepsFromRest)
{
    // A meter at rest (-60 everywhere) meets a steady -20 dB RMS with a -10 dB peak, at speed 0.5.
    MeterState s;
    MeterMeasurement m;
    m.meterCount = 2;
    m.rmsDb[0] = m.rmsDb[1] = -20.0f;
    m.peakDb[0] = m.peakDb[1] = -10.0f;
    m.meanRmsDb = -20.0f;
    const auto rates = MeterBallistics::forSpeed (0.5f);

    struct Step { float rmsBar, rmsSlow, peakFall, peakHold, mean, meanHold; };
    // The first bar value is -60 + 40 * 0.245 = -50.2, the second -50.2 + 30.2 * 0.245 = -42.801.
    // The slow RMS and the mean do the same with 0.06 and 0.036. The mean's hold follows the
    // measured mean, not the smoothed one, so it stands at -20 while the mean is still at -58.56.
    const Step steps[] {
        { -50.2f,      -57.6f,   -10.0f, -10.0f, -58.56f,    -20.0f },
        { -42.801f,    -55.344f, -10.0f, -10.0f, -57.17184f, -20.0f },
        { -37.214755f, -53.22336f, -10.0f, -10.0f, -55.83365f, -20.0f },
    };
    for (size_t i = 0; i < std::size (steps); ++i)
    {
        // apply changes s, so the rows only hold in this order, one call for each.
        s.apply (m, rates);
        EXPECT_NEAR (s.rmsBarDb[0], steps[i].rmsBar, 1e-4f) << "frame " << i + 1;
        EXPECT_NEAR (s.rmsSlowDb[0], steps[i].rmsSlow, 1e-4f) << "frame " << i + 1;
        EXPECT_NEAR (s.peakFallDb[0], steps[i].peakFall, 1e-5f) << "frame " << i + 1;
        EXPECT_NEAR (s.peakHoldDb[0], steps[i].peakHold, 1e-5f) << "frame " << i + 1;
        EXPECT_NEAR (s.meanRmsDb, steps[i].mean, 1e-4f) << "frame " << i + 1;
        EXPECT_NEAR (s.meanRmsHoldDb, steps[i].meanHold, 1e-5f) << "frame " << i + 1;
        // Both channels get the same input, so they must match exactly; the numbers are checked on
        // channel 0 alone.
        EXPECT_EQ (s.rmsBarDb[1], s.rmsBarDb[0]);
    }

    // Then the signal stops: the bar falls at the release rate, the peaks at their own.
    m.rmsDb[0] = m.rmsDb[1] = -60.0f;
    m.peakDb[0] = m.peakDb[1] = -60.0f;
    m.meanRmsDb = -60.0f;
    s.apply (m, rates);
    EXPECT_NEAR (s.rmsBarDb[0], -37.214755f + (-60.0f + 37.214755f) * 0.07f, 1e-4f);
    // Fixed steps, however far away the signal is: -10 - 0.4, then -10 - 0.0875, and -20 - 0.031
    // for the mean's hold.
    EXPECT_NEAR (s.peakHoldDb[0], -10.4f, 1e-5f);
    EXPECT_NEAR (s.peakFallDb[0], -10.0875f, 1e-5f);
    EXPECT_NEAR (s.meanRmsHoldDb, -20.031f, 1e-5f);
}

TEST (MeterBallistics, AttackOnlyWhenTheRmsRisesAboveTheBar)
{
    const auto b = MeterBallistics::forSpeed (0.5f);
    struct Case { float bar, rms, next; };
    // The next value is bar + (rms - bar) * rate: -30 + 10 * 0.245 = -27.55 upwards, -30 - 10 *
    // 0.07 = -30.7 downwards.
    const Case cases[] {
        { -30.0f, -20.0f, -27.55f },   // above: attack 0.245
        { -30.0f, -40.0f, -30.7f },    // below: release 0.07
        { -30.0f, -30.0f, -30.0f },    // equal: release, no move
    };
    for (const auto& c : cases)
        EXPECT_NEAR (b.stepRmsBar (c.bar, c.rms), c.next, 1e-5f) << c.bar << " -> " << c.rms;
}

TEST (MeterBallistics, PeakHoldAndFall)
{
    const auto b = MeterBallistics::forSpeed (1.0f);
    struct Case { float hold, peak, nextHold, fall, nextFall; };
    // In the last row the hold would drop to -10.4 but stops at the peak of -10.2, while the other
    // value moves from -10.01 to -10.035 and is still above the peak, so nothing stops it.
    const Case cases[] {
        { -10.0f, -5.0f,  -5.0f,  -10.0f, -5.0f },     // a new peak takes both at once
        { -10.0f, -10.0f, -10.0f, -10.0f, -10.0f },    // equal holds
        { -10.0f, -30.0f, -10.4f, -10.0f, -10.025f },  // below: fall by 0.4 dB and 0.025 dB
        { -10.0f, -10.2f, -10.2f, -10.01f, -10.035f }, // the hold falls no further than the peak
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR (b.stepPeakHold (c.hold, c.peak), c.nextHold, 1e-5f) << c.hold << " " << c.peak;
        EXPECT_NEAR (b.stepPeakFall (c.fall, c.peak), c.nextFall, 1e-5f) << c.fall << " " << c.peak;
    }
}

TEST (MeterBallistics, ClipLightsAtMinusPointOneAndFadesOverEightyFourFrames)
{
    for (float speed : { 0.0f, 0.5f, 1.0f })
    {
        const auto b = MeterBallistics::forSpeed (speed);
        // The limit of -0.1 dB is inclusive, and a new clip goes back to full 1.0 even from a
        // half-faded 0.3.
        EXPECT_EQ (b.stepClip (0.0f, -0.1f), 1.0f);
        EXPECT_EQ (b.stepClip (0.3f, 2.0f), 1.0f);
        EXPECT_EQ (b.stepClip (0.0f, -0.1001f), 0.0f);

        float clip = 1.0f;
        // Each frame takes off 0.012, so 83 frames leave 1 - 0.996 = 0.004. The 84th would pass
        // zero and has to stop exactly there, which is why the checks after it compare for
        // equality.
        for (int frame = 1; frame <= 83; ++frame)
        {
            clip = b.stepClip (clip, -3.0f);
            ASSERT_GT (clip, 0.0f) << "frame " << frame;
        }
        EXPECT_NEAR (clip, 0.004f, 1e-5f);
        clip = b.stepClip (clip, -3.0f);
        EXPECT_EQ (clip, 0.0f);
        EXPECT_EQ (b.stepClip (clip, -3.0f), 0.0f);
    }
}
