// The framework's fallback FFT on its own, for the spectrum benchmark's comparison.
//
// The shared code is built with JUCE_DSP_USE_STATIC_FFTW, so every juce::dsp::FFT there
// picks the FFTW engine (it has the highest priority). Here the framework's FFT source is
// compiled a second time without FFTW and with its class and engine names changed, so its
// only engine is the scalar fallback and nothing collides with the shared code's FFT.
#undef JUCE_DSP_USE_STATIC_FFTW
#undef JUCE_DSP_USE_SHARED_FFTW

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <complex>

#include "bench/FallbackFft.h"

namespace juce::dsp
{
    template <typename Type>
    using Complex = std::complex<Type>;
}

#define FFT FallbackOnlyFFT
#define FFTFallback FallbackOnlyFFTEngine
#define fftFallback fallbackOnlyFftEngineRegistration
#include <juce_dsp/frequency/juce_FFT.h>
#include <juce_dsp/frequency/juce_FFT.cpp>
#undef fftFallback
#undef FFTFallback
#undef FFT

struct FallbackFft::Engine
{
    explicit Engine (int order) : fft (order) {}
    juce::dsp::FallbackOnlyFFT fft;
};

FallbackFft::FallbackFft (int order) : engine (std::make_unique<Engine> (order)) {}
FallbackFft::~FallbackFft() = default;

void FallbackFft::performFrequencyOnlyForwardTransform (float* data) const noexcept
{
    engine->fft.performFrequencyOnlyForwardTransform (data, true);
}
