#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

/** How the scrolling image turns arriving samples into columns. */
struct ScopeColumnBudget
{
    /** Samples per column, fractional: sampleCount / imageWidth, at least 1. */
    static double samplesPerColumn (int sampleCount, int imageWidth) noexcept
    {
        return std::max ((double) sampleCount / (double) std::max (imageWidth, 1), 1.0);
    }

    /** Samples read per column: samplesPerColumn rounded half away from zero, at least 1. */
    static int samplesReadPerColumn (double samplesPerColumn) noexcept
    {
        return std::max ((int) std::round (samplesPerColumn), 1);
    }

    /** The result of one frame: the columns to write, the samples still pending afterwards
        (not yet a whole column) and what to copy from the ring: count samples ending
        offset samples before the newest one. */
    struct Plan
    {
        int columns = 0;
        double pending = 0.0;
        int count = 0;
        int offset = 0;
    };

    /** Adds the fresh samples to the pending ones and takes the whole columns out of them.
        A backlog larger than the ring drops the frame and the remainder; more columns than
        the image is wide become exactly one image width of the newest samples. */
    static Plan plan (double pending, uint32_t fresh, int ringCapacity, double samplesPerColumn,
                      int imageWidth, int maximumCount) noexcept
    {
        Plan p;

        if ((int64_t) fresh > (int64_t) ringCapacity)
            return p;

        p.pending = pending + (double) fresh;
        p.columns = (int) (p.pending / samplesPerColumn);

        if (p.columns <= 0)
        {
            p.columns = 0;
            return p;
        }

        if (p.columns > imageWidth)
        {
            p.columns = imageWidth;
            p.pending = 0.0;
        }
        else
        {
            p.pending -= p.columns * samplesPerColumn;
        }

        const int64_t wanted = (int64_t) p.columns * samplesReadPerColumn (samplesPerColumn);
        p.count = (int) std::min (wanted, (int64_t) maximumCount);
        p.offset = (int) p.pending;
        return p;
    }
};
