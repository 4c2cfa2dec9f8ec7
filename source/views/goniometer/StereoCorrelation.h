#pragma once

/** The phase correlation of two channels over one block, and its smoothing across frames.

    The sums run in double over the samples as given (no display gain). A pair in which
    either sample is NaN or infinite is left out of all three sums, so one bad sample can
    neither turn the block's value into NaN nor, through the smoothing, every value after it. */
struct CorrelationSums
{
    double leftSquares = 0.0, rightSquares = 0.0, products = 0.0;

    void add (float left, float right) noexcept;

    /** sum(L R) / sqrt(sum(L^2) sum(R^2)), or 0 when the denominator is at most 1e-9
        (silence on either side). */
    float correlation() const noexcept;
};

/** The correlation of n sample pairs. */
float blockCorrelation (const float* left, const float* right, int numSamples) noexcept;

/** Moves the displayed value 20 % of the way towards the block's value:
    after n equal blocks it has covered 1 - 0.8^n of the distance. */
float smoothCorrelation (float displayed, float block) noexcept;
