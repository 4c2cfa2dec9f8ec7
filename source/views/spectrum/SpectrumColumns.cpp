#include "views/spectrum/SpectrumColumns.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
    /** A bin position as an index in 0..limit; NaN and negative positions give 0, so that
        no out-of-range value is converted to int. */
    int binIndex (double position, int limit) noexcept
    {
        return position > 0.0 ? (int) std::min (position, (double) limit) : 0;
    }
}

int nearestBin (float hz, int fftLength, double sampleRate, int binCount) noexcept
{
    const double position = (double) fftLength * (double) hz / sampleRate;
    const int last = std::max (1, binCount - 1);
    if (! (position >= 1.0))
        return 1;
    if (position >= (double) last)
        return last;
    return (int) std::round (position);
}

void fillBinOctaves (float* octaves, int binCount, int fftLength, double sampleRate) noexcept
{
    if (binCount < 1)
        return;
    octaves[0] = -std::numeric_limits<float>::infinity();
    const double hzPerBin = sampleRate / (double) fftLength;
    for (int k = 1; k < binCount; ++k)
        octaves[k] = (float) std::log2 ((double) k * hzPerBin / 1000.0);
}

int columnCountFor (float plotWidth) noexcept
{
    return plotWidth >= 1.0f ? (int) plotWidth : 1;
}

int columnSmoothingRadius (int columnCount) noexcept
{
    return std::max (columnCount / 110, 3);
}

void aggregateColumns (const BinLevels& bins, const SpectrumMapping& mapping, float* columns, int columnCount) noexcept
{
    std::fill (columns, columns + columnCount, emptyColumnDb);
    if (bins.binCount < 2 || bins.fftLength < 1 || ! (bins.sampleRate > 0.0))
        return;

    // The bins whose frequency lies within the displayed range.
    const double binsPerHz = (double) bins.fftLength / bins.sampleRate;
    const int first = std::max (1, binIndex (std::ceil ((double) mapping.lowHz * binsPerHz), bins.binCount));
    const int last = std::min (bins.binCount - 1, binIndex (std::floor ((double) mapping.highHz * binsPerHz), bins.binCount));

    // The column of bin k is the truncation of frequencyToX (fk) - plot x, taken here from
    // the bin's octaves so that no logarithm is needed per bin.
    const auto axis = mapping.octaveAxis();
    const float width = mapping.area.getWidth();

    for (int k = first; k <= last; ++k)
    {
        const float octaves = bins.octaves[k];
        const int c = std::clamp ((int) (width * axis.position (octaves)), 0, columnCount - 1);
        columns[c] = std::max (columns[c], displayLevel (bins.levelsDb[k], octaves, bins.tiltDbPerOct));
    }
}

BandBins bandBins (float f0, float f1, int fftLength, double sampleRate, int binCount) noexcept
{
    BandBins band;
    const double binsPerHz = (double) fftLength / sampleRate;
    if (! (binsPerHz > 0.0) || ! std::isfinite (binsPerHz))
        return band;

    band.first = std::max (1, binIndex (std::floor ((double) f0 * binsPerHz), binCount));
    band.last = std::min (binCount - 1, binIndex (std::ceil ((double) f1 * binsPerHz), binCount));
    return band;
}

float bandLevel (const BinLevels& bins, BandBins band) noexcept
{
    float level = emptyColumnDb;
    for (int k = band.first; k <= band.last; ++k)
        level = std::max (level, displayLevel (bins.levelsDb[k], bins.octaves[k], bins.tiltDbPerOct));
    return level;
}

