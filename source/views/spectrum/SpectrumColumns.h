#pragma once

#include "views/spectrum/SpectrumMapping.h"

/** The rules that turn the per-bin levels into what the spectrum draws: the bin of a
    frequency, the tilted display level, the pixel columns of the line and history line,
    and the bins and level of a bar. */

/** A column that no bin falls into. */
constexpr float emptyColumnDb = -1120.0f;

/** Columns (and bars) below this level are left out of the drawing. */
constexpr float undrawnColumnDb = -620.0f;

/** The bin nearest to a frequency, round (fftLength x hz / sampleRate) with halves away
    from zero, limited to 1 .. binCount - 1 (a NaN frequency reads bin 1). */
int nearestBin (float hz, int fftLength, double sampleRate, int binCount) noexcept;

/** log2 (fk / 1000) of every bin k (fk = k x sampleRate / fftLength): the octaves from
    1 kHz that the tilt and the frequency axis use. Bin 0 gets minus infinity. */
void fillBinOctaves (float* octaves, int binCount, int fftLength, double sampleRate) noexcept;

/** The drawn level of a bin: its stored (untilted) level plus the tilt in dB per octave
    times its octaves from 1 kHz. */
inline float displayLevel (float levelDb, float octavesFrom1k, float tiltDbPerOct) noexcept
{
    return levelDb + tiltDbPerOct * octavesFrom1k;
}

/** The number of pixel columns of a plot width: its truncation, at least 1. */
int columnCountFor (float plotWidth) noexcept;

/** The smoothing radius of the columns: columnCount / 110 (integer division), at least 3. */
int columnSmoothingRadius (int columnCount) noexcept;

/** Per-frame inputs of the column aggregation. */
struct BinLevels
{
    const float* levelsDb = nullptr;     // binCount stored levels
    const float* octaves = nullptr;      // binCount values of fillBinOctaves
    int binCount = 0;
    int fftLength = 0;
    double sampleRate = 48000.0;
    float tiltDbPerOct = 0.0f;
};

/** Fills columnCount columns with the loudest display level of the bins that fall into
    each (bins 1 .. binCount - 1 whose frequency lies in the mapping's range; bin 0 is never
    drawn); columns without a bin keep emptyColumnDb. */
void aggregateColumns (const BinLevels& bins, const SpectrumMapping& mapping, float* columns, int columnCount) noexcept;

/** The bins of a bar from f0 to f1 Hz: floor (f0 x fftLength / rate), at least 1, to
    ceil (f1 x fftLength / rate), at most binCount - 1; empty when first > last. */
struct BandBins
{
    int first = 1;
    int last = 0;
    bool isEmpty() const noexcept { return first > last; }
};

BandBins bandBins (float f0, float f1, int fftLength, double sampleRate, int binCount) noexcept;

/** The loudest display level of the bins of a bar (emptyColumnDb for an empty bar). */
float bandLevel (const BinLevels& bins, BandBins band) noexcept;

