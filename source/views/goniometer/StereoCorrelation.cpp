/*
 * Reduces a block of sample pairs to one normalised value and eases the displayed value towards
 * it. Each block starts from fresh sums, so only the displayed argument links one block to the
 * next.
 */
#include "views/goniometer/StereoCorrelation.h"

#include <cmath>

void CorrelationSums::add (float left, float right) noexcept
{
    if (! (std::isfinite (left) && std::isfinite (right)))
        return;

    // Widened before multiplying, as squaring a large finite float could overflow to infinity.
    const double l = left, r = right;
    leftSquares += l * l;
    rightSquares += r * r;
    products += l * r;
}

float CorrelationSums::correlation() const noexcept
{
    const double d = std::sqrt (rightSquares * leftSquares);
    return d <= 1.0e-9 ? 0.0f : (float) (products / d);
}

float blockCorrelation (const float* left, const float* right, int numSamples) noexcept
{
    CorrelationSums sums;
    for (int i = 0; i < numSamples; ++i)
        sums.add (left[i], right[i]);
    return sums.correlation();
}

float smoothCorrelation (float displayed, float block) noexcept
{
    return displayed + (block - displayed) * 0.2f;
}
