#pragma once

#include <memory>

/** The framework's own scalar FFT (its fallback engine), built on its own in a translation
    unit without FFTW, so that the benchmarks can compare it with the FFTW engine that
    juce::dsp::FFT uses in this build. Same in-place layout as juce::dsp::FFT. */
class FallbackFft
{
public:
    explicit FallbackFft (int order);
    ~FallbackFft();

    /** |X[k]| at index k for k = 0 .. N/2 of the 2N floats, the first N holding the input. */
    void performFrequencyOnlyForwardTransform (float* data) const noexcept;

private:
    struct Engine;
    std::unique_ptr<Engine> engine;
};
