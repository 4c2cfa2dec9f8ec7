/*
 * Runs one block of samples through three transform sizes, then answers queries for the level at a
 * frequency. analyse stores the rate together with the new levels, and levelAt uses that rate to
 * turn hertz into a bin position. Until prepare has run, each size is 0: analyse then leaves the
 * levels alone and levelAt returns the floor.
 */
#include "views/spectrogram/MultiResolutionAnalyser.h"

#include "views/spectrum/SpectrumSmoothing.h"

#include <algorithm>
#include <cmath>

void MultiResolutionAnalyser::prepare (double rate)
{
    sampleRate = rate;
    for (size_t i = 0; i < resolutions.size(); ++i)
        resolutions[i].prepare (spectrogramOrders[i]);
}

void MultiResolutionAnalyser::analyse (const float* block, double rate) noexcept
{
    sampleRate = rate;
    for (auto& r : resolutions)
        r.analyse (block, blockSize);
}

const AnalysisResolution& MultiResolutionAnalyser::getResolution (int index) const noexcept
{
    return resolutions[(size_t) std::clamp (index, 0, resolutionCount - 1)];
}

float MultiResolutionAnalyser::levelAt (int resolution, float hz) const noexcept
{
    const auto& r = getResolution (resolution);
    // The highest value i may take, so that i + 1 stays inside levelsDb: 1022 at 2048 points,
    // where the last entry is 1023.
    const int last = r.size / 2 - 2;
    if (last < 1)
        return spectrumFloorDb;

    // The bin position, kept inside the table before it is truncated (a position past the
    // top, or not a number, would not fit an int).
    const float p = (float) ((double) r.size * (double) hz / sampleRate);
    int i = 1;
    if (p >= (float) last)
        i = last;
    else if (p >= 1.0f)
        i = (int) p;

    float u = p - (float) i;
    u = u > 0.0f ? std::min (u, 1.0f) : 0.0f;
    return (1.0f - u) * r.levelsDb[(size_t) i] + u * r.levelsDb[(size_t) i + 1];
}

float MultiResolutionAnalyser::blendedLevelAt (int lower, int upper, float hz, float fLo, float fHi) const noexcept
{
    const float w = std::clamp (std::log (hz / fLo) / std::log (fHi / fLo), 0.0f, 1.0f);
    return w * levelAt (upper, hz) + (1.0f - w) * levelAt (lower, hz);
}
