/*
 * Maps between frequency and vertical position on three scales. spectrogramFrequencyAt and
 * spectrogramPositionOf undo each other inside the range, so a change to one scale has to be made
 * in both. The first gives pixel rows their frequency, the second places the axis lines.
 */
#include "views/spectrogram/SpectrogramFrequencies.h"

#include "engine/ChoiceIndices.h"

#include <algorithm>
#include <cmath>

float hzToMel (float hz) noexcept
{
    return 2595.0f * std::log10 (1.0f + hz / 700.0f);
}

float melToHz (float mel) noexcept
{
    return 700.0f * (std::pow (10.0f, mel / 2595.0f) - 1.0f);
}

float spectrogramFrequencyAt (float t, int scale, float lowHz, float highHz) noexcept
{
    switch (scale)
    {
        case SpectrogramScale::linear:
            return lowHz + (highHz - lowHz) * t;
        case SpectrogramScale::mel:
        {
            const float lo = hzToMel (lowHz);
            return melToHz (lo + (hzToMel (highHz) - lo) * t);
        }
        default:
            // Equal steps of t multiply the frequency by equal factors: halfway from 20 to 20000
            // Hz is about 632 Hz.
            return lowHz * std::exp (std::log (highHz / lowHz) * t);
    }
}

float spectrogramPositionOf (float hz, int scale, float lowHz, float highHz) noexcept
{
    float t = 0.0f;
    switch (scale)
    {
        case SpectrogramScale::linear:
            t = (hz - lowHz) / (highHz - lowHz);
            break;
        case SpectrogramScale::mel:
        {
            const float lo = hzToMel (lowHz);
            t = (hzToMel (hz) - lo) / (hzToMel (highHz) - lo);
            break;
        }
        default:
            t = std::log (hz / lowHz) / std::log (highHz / lowHz);
            break;
    }
    // A collapsed range (0 / 0) or a frequency at or below 0 on the log scale is not a number.
    return t > 0.0f ? std::min (t, 1.0f) : 0.0f;
}

float spectrogramRowPosition (int y, int h) noexcept
{
    // The top row gives 1 and the bottom row 0; a single row would divide by zero.
    return h > 1 ? (float) (h - 1 - y) / (float) (h - 1) : 0.0f;
}
