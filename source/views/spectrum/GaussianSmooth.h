#pragma once

#include <vector>

/** Working storage for gaussianSmooth; it grows to the largest size asked for and is
    then reused, so repeated smoothing of same-sized arrays allocates nothing. */
struct GaussianSmoothScratch
{
    std::vector<float> values;
    std::vector<double> weights;
};

/** Smooths values in place with a Gaussian kernel of radius r (sigma 0.6 r, weight
    exp(-j^2 / (2 sigma^2 + 1)) at offset j). Values below the floor mark gaps: they
    stay as they are and take no part in their neighbours' weighted means, which are
    summed in double precision over the offsets that lie inside the array. Nothing
    happens when r < 1. */
void gaussianSmooth (float* values, int count, float floor, int radius, GaussianSmoothScratch& scratch);
