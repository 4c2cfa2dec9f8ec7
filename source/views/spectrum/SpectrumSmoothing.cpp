/*
 * Turns squared bin magnitudes into smoothed dB levels, derives the history line from them and
 * glides the view's axes. The caller owns the arrays, which carry the state from frame to frame.
 * Within a frame, smoothLevels comes before updateHistory, which reads its result.
 */
#include "views/spectrum/SpectrumSmoothing.h"

#include <algorithm>
#include <cmath>

SmoothingCoefficients smoothingCoefficients (float smoothing) noexcept
{
    SmoothingCoefficients c;
    c.attack = std::clamp (1.0f - smoothing * 0.5f, 0.05f, 1.0f);
    // At smoothing 1 the release would be 0 and levels would never fall; the lower bound keeps
    // them moving.
    c.release = std::clamp (1.0f - smoothing, 0.02f, 1.0f);
    return c;
}

float squaredMagnitudeToDb (float squaredMagnitude, int fftLength) noexcept
{
    const float scale = 2.0f / (float) fftLength;
    const float power = squaredMagnitude * scale * scale;
    // Keeps zero and NaN away from the logarithm, so neither can stick in the smoothed levels.
    if (! (power > 0.0f))
        return spectrumFloorDb;
    return std::max (10.0f * std::log10 (power), spectrumFloorDb);
}

void smoothLevels (const float* squaredMagnitudes, float* smoothedDb, int count, int fftLength,
                   SmoothingCoefficients coefficients) noexcept
{
    for (int k = 0; k < count; ++k)
    {
        const float level = squaredMagnitudeToDb (squaredMagnitudes[k], fftLength);
        float& s = smoothedDb[k];
        s += (level - s) * (level > s ? coefficients.attack : coefficients.release);
    }
}

void updateHistory (const float* smoothedDb, float* historyDb, int count, bool restart) noexcept
{
    if (restart)
    {
        // The old history is not read here, so it may hold anything.
        std::copy (smoothedDb, smoothedDb + count, historyDb);
        return;
    }

    for (int k = 0; k < count; ++k)
        historyDb[k] = std::max (historyDb[k] - historyFallDbPerFrame, smoothedDb[k]);
}

void SpectrumGlides::step (float tilt, float range, int focus) noexcept
{
    tiltDbPerOct += (tilt - tiltDbPerOct) * 0.25f;
    floorDb += ((6.0f - range) - floorDb) * 0.25f;

    const int f = std::clamp (focus, 0, 3);
    const auto glideLog = [] (float value, float target)
    {
        // Equal ratios per frame, so both ends move evenly on the logarithmic axis: 20000 towards
        // 2500 gives about 12660 after one step. Both values must be above 0.
        return std::exp (std::log (value) + (std::log (target) - std::log (value)) * 0.22f);
    };
    lowHz = glideLog (lowHz, focusLowHz[f]);
    highHz = glideLog (highHz, focusHighHz[f]);
}
