#pragma once

#include "views/spectrum/GaussianSmooth.h"

#include <vector>

/** Working storage for peakKeepingSmooth, grown to the largest size asked for and then
    reused, so that smoothing same-sized arrays again allocates nothing. */
struct PeakKeepingSmoothScratch
{
    GaussianSmoothScratch gaussian;
    std::vector<float> raw, excess, bell;
};

/** The smoothing of the spectrum line's columns.

    gaussianSmooth alone takes a weighted mean of dB values, so a steady tone one or two
    columns wide is averaged with neighbours near the floor and drawn tens of dB below its
    level. This keeps the Gaussian's smooth line wherever the columns are dense and alike
    (noise, broad bands) and puts narrow peaks back at their own height:

    - g = gaussianSmooth (values, floor, radius);
    - a drawn column whose raw value stands out above g by more than prominenceStartDb
      counts as a peak, fully so from prominenceFullDb on (a linear blend in between, so
      that nothing jumps while a value crosses the threshold);
    - every column within the radius of a peak is lifted towards it along a narrow bell
      (sigma = radius / 3): a column at offset j gets the peak's excess times
      exp (-j^2 / (2 sigma^2)), the largest such lift of all peaks in reach;
    - no column ends above the highest raw value within the radius, so nothing is drawn
      louder than it was measured.

    A peak column therefore comes out at exactly its raw level (its own lift is its whole
    excess). Columns below the floor stay as they are and take no part, as in
    gaussianSmooth; nothing happens when radius < 1. */
/** The prominence of column i among the raw columns: 0 unless it is a drawn local maximum
    (no nearest drawn neighbour above it); else how far it stands above the higher of the
    lowest drawn values on its two sides, each side searched over the radius and on to its
    second drawn column when fewer lie within it. */
float peakProminence (const float* raw, int count, int i, int radius, float floor) noexcept;

void peakKeepingSmooth (float* values, int count, float floor, int radius, PeakKeepingSmoothScratch& scratch);

/** How far a raw column must stand above the Gaussian line to count as a peak (dB). */
constexpr float prominenceStartDb = 6.0f;
constexpr float prominenceFullDb = 12.0f;
