/*
 * Takes a normalised Gaussian mean around each value, skipping gaps; results gather in scratch
 * storage while the input is still being read, and replace it only at the end.
 */
#include "views/spectrum/GaussianSmooth.h"

#include <algorithm>
#include <cmath>

void gaussianSmooth (float* values, int count, float floor, int radius, GaussianSmoothScratch& scratch)
{
    if (radius < 1 || count < 1 || values == nullptr)
        return;

    const int taps = 2 * radius + 1;
    if ((int) scratch.weights.size() < taps)
        scratch.weights.resize ((size_t) taps);
    if ((int) scratch.values.size() < count)
        scratch.values.resize ((size_t) count);

    const double sigma = 0.6 * radius;
    const double denominator = 2.0 * sigma * sigma + 1.0;
    double* weights = scratch.weights.data() + radius;   // weights[j] for j = -radius .. radius
    for (int j = -radius; j <= radius; ++j)
        weights[j] = std::exp (-(double) j * j / denominator);

    float* out = scratch.values.data();
    for (int i = 0; i < count; ++i)
    {
        if (values[i] < floor)
        {
            out[i] = values[i];
            continue;
        }

        const int first = std::max (-radius, -i);
        const int last = std::min (radius, count - 1 - i);
        double sum = 0.0, weightSum = 0.0;
        for (int j = first; j <= last; ++j)
        {
            const float v = values[i + j];
            if (v < floor)
                continue;
            sum += weights[j] * v;
            weightSum += weights[j];
        }
        // Dividing by the weights actually used keeps a flat curve flat at the ends and beside
        // gaps: with radius 1, index 0 has no offset -1, so only the weights at 0 and 1 are summed
        // and divided out.
        out[i] = (float) (sum / weightSum);   // the centre itself always counts
    }

    std::copy (out, out + count, values);
}
