/*
 * Turns a block of stereo pairs into one held level per stereo angle. update decays the stored
 * bins, gathers the block into per-bin accumulators through binIndex, then folds each result in
 * with step, so the bins carry state from one call to the next.
 */
#include "views/goniometer/PolarLevels.h"

#include "views/goniometer/StereoPair.h"

#include <algorithm>
#include <cmath>

int PolarLevels::binIndex (float mid, float side) noexcept
{
    if (! (std::isfinite (mid) && std::isfinite (side)))
        return -1;

    // A pair with positive mid and no side has angle 0 and lands at 0.5 x 180 = bin 90; an angle
    // of pi gives 180, which the clamp brings back to 179.
    constexpr float pi = 3.14159265358979323846f;
    const float position = ((std::atan2 (side, mid) + pi) / (2.0f * pi)) * (float) numBins;
    return (int) std::clamp (position, 0.0f, (float) (numBins - 1));
}

float PolarLevels::decayFactor (float persistence) noexcept
{
    return 0.6f + 0.37f * persistence;
}

float PolarLevels::step (float decayedBin, float v, int detection) noexcept
{
    if (detection == envelope)
        return decayedBin + (v - decayedBin) * (v > decayedBin ? 0.5f : 0.05f);

    return std::max (decayedBin, v);
}

void PolarLevels::update (const float* left, const float* right, int numSamples,
                          float gain, int detection, float persistence) noexcept
{
    const float decay = decayFactor (persistence);
    for (auto& bin : bins)
        bin *= decay;

    std::array<float, numBins> acc {};
    std::array<int, numBins> count {};

    for (int i = 0; i < numSamples; ++i)
    {
        const auto pair = StereoPair::of (left[i], right[i], gain);

        if (! (pair.magnitude >= StereoPair::silence))   // also skips a NaN magnitude
            continue;

        const int b = binIndex (pair.mid, pair.side);
        if (b < 0)
            continue;

        auto& a = acc[(size_t) b];

        if (detection == rms)
        {
            ++count[(size_t) b];
            a += pair.magnitude * pair.magnitude;
        }
        else
        {
            a = std::max (a, pair.magnitude);
        }
    }

    // Bins that got no pair are stepped too, with v = 0: peak and RMS then keep the decayed value,
    // while envelope loses a further 5 % of it.
    for (size_t b = 0; b < (size_t) numBins; ++b)
    {
        float v = acc[b];

        if (detection == rms)
            v = count[b] > 0 ? std::sqrt (acc[b] / (float) count[b]) : 0.0f;

        v = std::clamp (v, 0.0f, 1.0f);
        bins[b] = step (bins[b], v, detection);
    }
}

float PolarLevels::largest() const noexcept
{
    return *std::max_element (bins.begin(), bins.end());
}
