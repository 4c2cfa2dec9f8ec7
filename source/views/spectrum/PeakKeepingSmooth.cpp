#include "views/spectrum/PeakKeepingSmooth.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    /** The share of a peak's excess that is put back, by its prominence: none up to
        prominenceStartDb, all from prominenceFullDb on, linear in between. */
    float peakShare (float prominenceDb) noexcept
    {
        if (! (prominenceDb > prominenceStartDb))
            return 0.0f;
        return std::min ((prominenceDb - prominenceStartDb) / (prominenceFullDb - prominenceStartDb), 1.0f);
    }

    /** The highest drawn value on one side of column i (step -1 or +1), leaving out the
        nearest drawn column (the flank of a peak): over the columns within the radius, and
        on to the second drawn column when it lies beyond; minus infinity when that side
        holds no second drawn column. */
    float highestBeyondFlank (const float* raw, int count, int i, int step, int radius, float floor) noexcept
    {
        float highest = -std::numeric_limits<float>::infinity();
        int seen = 0;
        for (int j = i + step; j >= 0 && j < count; j += step)
        {
            if (std::abs (j - i) > radius && seen >= 2)
                break;
            if (raw[j] < floor)
                continue;
            if (++seen >= 2)
                highest = std::max (highest, raw[j]);
        }
        return highest;
    }
}

float peakProminence (const float* raw, int count, int i, int radius, float floor) noexcept
{
    if (i < 0 || i >= count || raw[i] < floor)
        return 0.0f;

    // A local maximum among its nearest drawn neighbours.
    int before = i - 1, after = i + 1;
    while (before >= 0 && raw[before] < floor)
        --before;
    while (after < count && raw[after] < floor)
        ++after;
    if ((before >= 0 && raw[before] > raw[i]) || (after < count && raw[after] > raw[i]))
        return 0.0f;

    const float rest = std::max (highestBeyondFlank (raw, count, i, -1, radius, floor),
                                 highestBeyondFlank (raw, count, i, 1, radius, floor));
    if (! std::isfinite (rest))
        return 0.0f;
    return std::max (raw[i] - rest, 0.0f);
}

void peakKeepingSmooth (float* values, int count, float floor, int radius, PeakKeepingSmoothScratch& scratch)
{
    if (radius < 1 || count < 1 || values == nullptr)
        return;

    if ((int) scratch.raw.size() < count)
        scratch.raw.resize ((size_t) count);
    if ((int) scratch.excess.size() < count)
        scratch.excess.resize ((size_t) count);
    if ((int) scratch.bell.size() <= radius)
        scratch.bell.resize ((size_t) radius + 1);

    float* raw = scratch.raw.data();
    float* excess = scratch.excess.data();
    std::copy (values, values + count, raw);

    gaussianSmooth (values, count, floor, radius, scratch.gaussian);

    // The peaks, and how much of the Gaussian's pull each one gets back.
    bool anyPeak = false;
    for (int i = 0; i < count; ++i)
    {
        excess[i] = 0.0f;
        if (raw[i] < floor || ! (raw[i] > values[i]))
            continue;
        const float share = peakShare (peakProminence (raw, count, i, radius, floor));
        excess[i] = (raw[i] - values[i]) * share;
        anyPeak = anyPeak || excess[i] > 0.0f;
    }
    if (! anyPeak)
        return;

    // The bell of a peak's lift: sigma = radius / 3, so it has all but vanished at the radius.
    float* bell = scratch.bell.data();
    const float sigma = (float) radius / 3.0f;
    for (int j = 0; j <= radius; ++j)
        bell[j] = std::exp (-(float) (j * j) / (2.0f * sigma * sigma));

    for (int i = 0; i < count; ++i)
    {
        if (raw[i] < floor)
            continue;

        const int first = std::max (-radius, -i);
        const int last = std::min (radius, count - 1 - i);
        float lift = 0.0f, ceiling = raw[i];
        for (int j = first; j <= last; ++j)
        {
            const float neighbour = raw[i + j];
            if (neighbour < floor)
                continue;
            ceiling = std::max (ceiling, neighbour);
            lift = std::max (lift, excess[i + j] * bell[j < 0 ? -j : j]);
        }

        if (lift > 0.0f)
            values[i] = std::min (values[i] + lift, ceiling);
    }
}
