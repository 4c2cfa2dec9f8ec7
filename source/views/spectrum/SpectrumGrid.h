#pragma once

#include <juce_core/juce_core.h>

/** The rules of the spectrum's grid: which frequencies get lines and labels, how the
    labels read and where they go, and the spacing of the level lines. */

struct GridFrequencyTable
{
    const float* frequencies = nullptr;
    int count = 0;
};

/** The major table (20, 50, 100 ... 20000 Hz) for a wide range, the minor table (25 values
    from 20 Hz to 20 kHz) when highHz / lowHz < 50. */
GridFrequencyTable gridFrequenciesFor (float lowHz, float highHz) noexcept;

/** The two tables themselves, for callers that prepare every label once. */
GridFrequencyTable majorGridFrequencies() noexcept;
GridFrequencyTable minorGridFrequencies() noexcept;

/** A grid frequency is drawn when it lies within 0.98 x lowHz .. 1.02 x highHz. */
bool gridFrequencyVisible (float hz, float lowHz, float highHz) noexcept;

/** 100 Hz, 1 kHz and 10 kHz: brighter line, brighter label. */
bool isDecadeGridFrequency (float hz) noexcept;

/** The label of a grid frequency: the integer below 1000 Hz, from 1000 Hz on the number of
    kilohertz followed by "k", with one decimal unless it is a whole number (1.5k, 20k). */
juce::String frequencyGridLabel (float hz);

/** The box width of a label or unit: its text width rounded up, plus 2 px. */
float gridLabelBoxWidth (float textWidth) noexcept;

/** The level lines: every 24 dB when the axis spans more than 108 dB (from +6 dB down to
    floorDb), else every 12 dB; from 0 dB down while the level is at least floorDb + 1. */
int dbGridStep (float floorDb) noexcept;
int dbGridLineCount (float floorDb) noexcept;

/** A level line's label: the integer level with a minus sign. */
juce::String dbGridLabel (int levelDb);

/** Where one frequency label goes: centred on its line unless that would cross the plot's
    left edge or the unit box at the right; drawn only when it starts at least 6 px right of
    the previous drawn label (the first one always). */
struct GridLabelPlacement
{
    float centre = 0.0f;
    float width = 0.0f;
    bool drawn = false;

    float left() const noexcept { return centre - width * 0.5f; }
};

/** Places count labels at line positions xs with box widths (gridLabelBoxWidth) on a plot
    from plotX over plotWidth, with the unit box of width unitWidth at its right end. */
void placeFrequencyLabels (const float* xs, const float* boxWidths, int count,
                           float plotX, float plotWidth, float unitWidth,
                           GridLabelPlacement* placements) noexcept;
