#include "views/shared/PowerSpectrum.h"

#include <cmath>

PowerSpectrum::PowerSpectrum (int order)
    : size (1 << order),
      half (size / 2),
      fft (order - 1),
      packed ((size_t) half),
      spectrum ((size_t) half),
      twiddles ((size_t) half)
{
    // W^k = exp (-2 pi i k / N), in double before rounding to float.
    for (int k = 0; k < half; ++k)
    {
        const double angle = -2.0 * 3.14159265358979323846 * (double) k / (double) size;
        twiddles[(size_t) k] = { (float) std::cos (angle), (float) std::sin (angle) };
    }
}

void PowerSpectrum::perform (const float* samples, float* power) noexcept
{
    for (int m = 0; m < half; ++m)
        packed[(size_t) m] = { samples[2 * m], samples[2 * m + 1] };

    fft.perform (packed.data(), spectrum.data(), false);

    // With Z the half-length transform, the even samples' spectrum is
    // E[k] = (Z[k] + conj Z[-k]) / 2, the odd samples' O[k] = (Z[k] - conj Z[-k]) / 2i,
    // and X[k] = E[k] + W^k O[k].
    // Written out in real arithmetic: a complex product would check every result for NaN.
    const int mask = half - 1;
    for (int k = 0; k < half; ++k)
    {
        const auto z = spectrum[(size_t) k];
        const auto m = spectrum[(size_t) ((half - k) & mask)];   // conj Z[-k] = (m.re, -m.im)
        const float evenRe = 0.5f * (z.real() + m.real()), evenIm = 0.5f * (z.imag() - m.imag());
        const float oddRe = 0.5f * (z.imag() + m.imag()), oddIm = -0.5f * (z.real() - m.real());
        const auto w = twiddles[(size_t) k];
        const float re = evenRe + w.real() * oddRe - w.imag() * oddIm;
        const float im = evenIm + w.real() * oddIm + w.imag() * oddRe;
        power[k] = re * re + im * im;
    }
}
