#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

/** The power |X[k]|^2 of the transform of a block of real samples, for k = 0 .. N/2 - 1,
    taken through the framework's complex transform of half the length: the N samples are
    packed as N/2 complex ones (even samples real, odd ones imaginary), transformed, and the
    spectra of the two halves separated again.

    The framework's real-only transform runs FFTW in place on a plan for unaligned data,
    and FFTW then allocates a scratch buffer on every call; its complex transform runs out
    of place and allocates nothing, so a view can analyse every frame without touching the
    heap. The result is the real-only transform's, to float rounding. */
class PowerSpectrum
{
public:
    /** For blocks of 2^order samples (order 2 .. 30). Allocates; the transform does not. */
    explicit PowerSpectrum (int order);

    int getSize() const noexcept { return size; }

    /** Reads size samples and writes size / 2 powers; power may be the samples' own array. */
    void perform (const float* samples, float* power) noexcept;

private:
    int size, half;
    juce::dsp::FFT fft;
    std::vector<juce::dsp::Complex<float>> packed, spectrum, twiddles;
};
