/*
 * Feeds one signal, a slow sweep plus seeded noise, to PowerSpectrum and to JUCE's real-only FFT,
 * and compares squared magnitudes below n / 2 at sizes 512 to 32768.
 */
#include <gtest/gtest.h>

#include "views/shared/PowerSpectrum.h"

#include <cmath>
#include <vector>

// The half-length complex transform gives the power of the framework's real-only
// transform at every bin, for every size the views use.
TEST (PowerSpectrum, MatchesTheRealOnlyTransform)
{
    juce::Random random (27);

    for (int order = 9; order <= 15; ++order)
    {
        const int n = 1 << order;
        std::vector<float> samples ((size_t) n);
        // The sweep climbs only to about 0.0246 radians per sample, near bin 2 of 512, so noise
        // supplies the power higher up.
        for (int i = 0; i < n; ++i)
            samples[(size_t) i] = 0.6f * (float) std::sin (0.0123 * i * i / n) + 0.2f * (random.nextFloat() - 0.5f);

        // JUCE transforms in place and needs 2n floats, leaving bin k as real and imaginary parts
        // at 2k and 2k + 1.
        std::vector<float> reference ((size_t) (2 * n), 0.0f);
        std::copy (samples.begin(), samples.end(), reference.begin());
        juce::dsp::FFT (order).performRealOnlyForwardTransform (reference.data(), true);

        std::vector<float> power ((size_t) n);
        PowerSpectrum transform (order);
        ASSERT_EQ (transform.getSize(), n);
        transform.perform (samples.data(), power.data());

        double largest = 0.0;
        for (int k = 0; k < n / 2; ++k)
            largest = std::max (largest, (double) reference[(size_t) (2 * k)] * reference[(size_t) (2 * k)]
                                            + (double) reference[(size_t) (2 * k + 1)] * reference[(size_t) (2 * k + 1)]);

        for (int k = 0; k < n / 2; ++k)
        {
            const double re = reference[(size_t) (2 * k)], im = reference[(size_t) (2 * k + 1)];
            const double expected = re * re + im * im;
            // The share of the largest bin keeps near-empty bins from failing on rounding: largest
            // 1000 and expected 10 allow 0.011.
            ASSERT_NEAR (power[(size_t) k], expected, 1e-5 * largest + 1e-4 * expected) << "size " << n << ", bin " << k;
        }

        // In place, on the samples' own array, the same.
        transform.perform (samples.data(), samples.data());
        // Equality is exact here, and the samples are now overwritten, so this check comes last.
        for (int k = 0; k < n / 2; ++k)
            ASSERT_EQ (samples[(size_t) k], power[(size_t) k]) << "size " << n << ", bin " << k;
    }
}
