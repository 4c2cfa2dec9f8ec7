/*
 * Copies the loudness meter's atomics into plain floats, replacing non-finite numbers on the way,
 * so that one frame compares and draws the same figures throughout.
 */
#include "views/meter/LoudnessSnapshot.h"

#include "engine/loudness/LoudnessMeter.h"

#include <algorithm>
#include <cmath>

namespace
{
    float finiteOr (float value, float fallback) noexcept
    {
        return std::isfinite (value) ? value : fallback;
    }
}

float truePeakToDb (float linearPeak) noexcept
{
    // Negated so that NaN lands on the floor too; an infinite peak passes on and is caught by
    // finiteOr in of().
    if (! (linearPeak > 0.0f))
        return -100.0f;
    return std::max (20.0f * std::log10 (linearPeak), -100.0f);
}

LoudnessSnapshot LoudnessSnapshot::of (const LoudnessMeter& meter) noexcept
{
    LoudnessSnapshot s;
    s.momentaryLufs    = finiteOr (meter.momentaryLufs.load(), -100.0f);
    s.shortTermLufs    = finiteOr (meter.shortTermLufs.load(), -100.0f);
    s.integratedLufs   = finiteOr (meter.integratedLufs.load(), -100.0f);
    s.momentaryMaxLufs = finiteOr (meter.momentaryMaxLufs.load(), -100.0f);
    s.shortTermMaxLufs = finiteOr (meter.shortTermMaxLufs.load(), -100.0f);
    s.truePeakDb       = finiteOr (truePeakToDb (meter.truePeak.load()), -100.0f);
    s.loudnessRangeLu  = finiteOr (meter.loudnessRange.load(), 0.0f);
    return s;
}
