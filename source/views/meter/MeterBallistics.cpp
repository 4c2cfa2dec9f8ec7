/*
 * Turns a speed setting into per-frame rates and moves displayed levels one frame at a time, by
 * fixed falls in dB or by a share of the remaining distance. The steps keep no state: the caller
 * passes the old level and stores the result.
 */
#include "views/meter/MeterBallistics.h"

#include "views/shared/SignalRules.h"

#include <algorithm>

MeterBallistics MeterBallistics::forSpeed (float s) noexcept
{
    MeterBallistics b;
    // At s = 0.5 this is 0.15 - 0.0625 = 0.0875 dB. The speed is not limited here; at 1.2 this
    // fall and the RMS release would reach 0.
    b.peakFallDb = 0.15f - 0.125f * s;
    b.rmsAttack = 0.4f - 0.31f * s;
    b.rmsRelease = 0.12f - 0.1f * s;
    b.rmsSlow = 0.09f - 0.06f * s;
    b.meanRms = 0.06f - 0.048f * s;
    b.meanHoldFallDb = 0.05f - 0.038f * s;
    return b;
}

float MeterBallistics::stepPeakHold (float hold, float peak) const noexcept
{
    return peak >= hold ? peak : std::max (hold - holdFallDb, peak);
}

float MeterBallistics::stepClip (float clip, float peak) const noexcept
{
    return peak >= clipThresholdDb ? 1.0f : std::max (clip - clipFade, 0.0f);
}

float MeterBallistics::stepPeakFall (float fall, float peak) const noexcept
{
    return std::max (fall - peakFallDb, peak);
}

float MeterBallistics::stepRmsBar (float bar, float rms) const noexcept
{
    return followEnvelope (rmsAttack, rmsRelease, bar, rms);
}

float MeterBallistics::stepRmsSlow (float slow, float rms) const noexcept
{
    return slow + (rms - slow) * rmsSlow;
}

float MeterBallistics::stepMeanRms (float mean, float input) const noexcept
{
    return mean + (input - mean) * meanRms;
}

float MeterBallistics::stepMeanRmsHold (float hold, float input) const noexcept
{
    return std::max (hold - meanHoldFallDb, input);
}
