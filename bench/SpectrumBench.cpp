#include <benchmark/benchmark.h>

#include "bench/BenchSignals.h"
#include "bench/FallbackFft.h"
#include "engine/KaveloAudioProcessor.h"
#include "views/reference/ReferenceOverlay.h"
#include "views/shared/PowerSpectrum.h"
#include "views/spectrum/SpectrumComponent.h"

#include <algorithm>
#include <cmath>
#include <vector>

// One refresh pass of the spectrum at the full layout's content size (848 x 255): the
// samples of one frame at 105 frames per second (457 at 48 kHz) arrive in the ring, then
// updateFrame and paint, with the defaults (line, frequency colours, history line), into
// an RGB image, or an ARGB one as the window's back buffer is on X11 with shared memory.
// Arguments: FFT order, part (0 both, 1 updateFrame only, 2 paint only), bands (0 the
// line), argb. BM_SpectrumFrameReference runs the default frame at a large panel size
// with and without a reference curve.
//
// The transform benchmarks compare the FFTW engine that juce::dsp::FFT uses in this build
// with the framework's scalar fallback (built on its own in FallbackFftBench.cpp), and
// BM_SpectrumFrameFallback runs the same frame with a fallback transform of the same size
// added (copy and transform, as the transform benchmarks do): its time minus
// BM_TransformFftw gives the frame as it would run on the fallback. BM_TransformPowerSpectrum
// is the transform the view runs (the framework's complex transform at half the length).
//
// BM_SpectrogramFrame is the same pass in the spectrogram role at the same size (the panel
// the spectrogram fills in SPECTROGRAM): the three transforms, one column and the paint,
// into an ARGB image at a scale of 1, or at 1.25 into an image that much larger under a
// scale transform, as on a display scaled to 125 %. Arguments: scale in percent, part.
namespace
{
    using BenchSignals::setParam;

    constexpr int width = 848, height = 255;
    constexpr int frameSamples = 457;

    struct Rig
    {
        Rig (int order, int bands, bool argb = false, int role = SpectrumRole::followParameter, float scale = 1.0f,
             int w = width, int h = height, bool reference = false)
            : target (argb ? juce::Image::ARGB : juce::Image::RGB, (int) std::ceil ((float) w * scale),
                      (int) std::ceil ((float) h * scale), true),
              targetScale (scale)
        {
            processor.prepareToPlay (48000.0, 512);
            setParam (processor, "fftSize", (float) (order - 9));
            setParam (processor, "specBands", (float) bands);
            view.viewOverride = role;
            if (reference)
            {
                setParam (processor, "specRefFactory", 3.0f);
                setParam (processor, "specRefDiff", 1.0f);
            }
            view.setBounds (0, 0, w, h);
            for (int i = 0; i < 120; ++i)
            {
                feed();
                view.updateFrame();
            }
        }

        void feed()
        {
            if (position + frameSamples > signal.size())
                position = 0;
            processor.captureRing.write (signal.data() + position, nullptr, frameSamples);
            position += frameSamples;
        }

        void frame (int part)
        {
            feed();
            if (part != 2)
                view.updateFrame();
            if (part != 1)
            {
                juce::Graphics g (target);
                if (targetScale != 1.0f)
                    g.addTransform (juce::AffineTransform::scale (targetScale));
                view.paintEntireComponent (g, false);
            }
        }

        KaveloAudioProcessor processor;
        SpectrumComponent view { processor };
        juce::Image target;
        float targetScale = 1.0f;
        std::vector<float> signal = BenchSignals::busySignal (0.1f);
        size_t position = 0;
    };

    void BM_SpectrumFrame (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        Rig rig ((int) state.range (0), (int) state.range (2), state.range (3) != 0);
        const int part = (int) state.range (1);
        for (auto _ : state)
        {
            rig.frame (part);
            benchmark::ClobberMemory();
        }
    }

    // The same frame at 1200 x 660 into ARGB, without and with a reference curve
    // ("Master", fitted every frame) and its difference line.
    void BM_SpectrumFrameReference (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        Rig rig (14, 0, true, SpectrumRole::followParameter, 1.0f, 1200, 660, state.range (0) != 0);
        for (auto _ : state)
        {
            rig.frame (0);
            benchmark::ClobberMemory();
        }
    }

    // The reference's own share of that frame, alone: its offset (the fit over 512 points)
    // and its drawing (ghost line, label and difference line) over the rig's live levels.
    void BM_ReferenceOverlay (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        Rig rig (14, 0, true, SpectrumRole::followParameter, 1.0f, 1200, 660, true);
        ReferenceOverlay overlay (rig.processor);
        overlay.followParameters();

        const int fftLength = 1 << 14;
        std::vector<float> levels ((size_t) fftLength / 2);
        for (size_t k = 0; k < levels.size(); ++k)
            levels[k] = rig.view.levelAtFrequency ((float) k * 48000.0f / (float) fftLength);
        const LiveSpectrum live { levels.data(), fftLength / 2, fftLength, 48000.0 };

        SpectrumMapping mapping;
        mapping.area = SpectrumMapping::plotAreaFor (1200.0f, 660.0f);
        for (auto _ : state)
        {
            overlay.updateOffset (live, mapping.floorDb);
            juce::Graphics g (rig.target);
            overlay.draw (g, mapping, live, 2.0f);
            benchmark::ClobberMemory();
        }
    }

    void BM_SpectrogramFrame (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        Rig rig (15, 0, true, SpectrumRole::spectrogram, (float) state.range (0) / 100.0f);
        const int part = (int) state.range (1);
        for (auto _ : state)
        {
            rig.frame (part);
            benchmark::ClobberMemory();
        }
    }

    void BM_SpectrumFrameFallback (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        const int order = (int) state.range (0);
        Rig rig (order, 0);
        FallbackFft fallback (order);
        const int n = 1 << order;
        std::vector<float> input ((size_t) (2 * n)), buffer ((size_t) (2 * n));
        rig.processor.captureRing.readLatest (input.data(), input.data() + n, n, 0);
        std::fill (input.begin() + n, input.end(), 0.0f);
        for (auto _ : state)
        {
            rig.frame (0);
            std::copy (input.begin(), input.end(), buffer.begin());   // as BM_TransformFftw does
            fallback.performFrequencyOnlyForwardTransform (buffer.data());
            benchmark::DoNotOptimize (buffer.data());
            benchmark::ClobberMemory();
        }
    }

    template <typename Transform>
    void runTransform (benchmark::State& state, Transform& transform, int order)
    {
        const int n = 1 << order;
        std::vector<float> input ((size_t) (2 * n)), buffer ((size_t) (2 * n));
        juce::Random rng (5);
        for (int i = 0; i < n; ++i)
            input[(size_t) i] = rng.nextFloat() - 0.5f;
        for (auto _ : state)
        {
            std::copy (input.begin(), input.end(), buffer.begin());
            transform.performFrequencyOnlyForwardTransform (buffer.data());
            benchmark::DoNotOptimize (buffer.data());
            benchmark::ClobberMemory();
        }
    }

    void BM_TransformFftw (benchmark::State& state)
    {
        struct Fftw
        {
            explicit Fftw (int order) : fft (order) {}
            void performFrequencyOnlyForwardTransform (float* d) const noexcept { fft.performFrequencyOnlyForwardTransform (d, true); }
            juce::dsp::FFT fft;
        } transform ((int) state.range (0));
        runTransform (state, transform, (int) state.range (0));
    }

    void BM_TransformFallback (benchmark::State& state)
    {
        FallbackFft transform ((int) state.range (0));
        runTransform (state, transform, (int) state.range (0));
    }

    // What the view runs: the power of every bin through the half-length complex transform.
    void BM_TransformPowerSpectrum (benchmark::State& state)
    {
        struct Power
        {
            explicit Power (int order) : transform (order) {}
            void performFrequencyOnlyForwardTransform (float* d) noexcept { transform.perform (d, d); }
            PowerSpectrum transform;
        } transform ((int) state.range (0));
        runTransform (state, transform, (int) state.range (0));
    }
}

BENCHMARK (BM_SpectrumFrame)
    ->ArgNames ({ "order", "part", "bands", "argb" })
    ->Args ({ 14, 0, 0, 0 })->Args ({ 14, 1, 0, 0 })->Args ({ 14, 2, 0, 0 })
    ->Args ({ 15, 0, 0, 0 })->Args ({ 15, 1, 0, 0 })->Args ({ 15, 2, 0, 0 })
    ->Args ({ 15, 0, 320, 0 })->Args ({ 14, 0, 0, 1 })->Args ({ 15, 0, 0, 1 })
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_SpectrogramFrame)
    ->ArgNames ({ "scale", "part" })
    ->Args ({ 100, 0 })->Args ({ 100, 1 })->Args ({ 100, 2 })
    ->Args ({ 125, 0 })->Args ({ 125, 2 })
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_SpectrumFrameReference)->ArgName ("reference")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ReferenceOverlay)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_SpectrumFrameFallback)->ArgName ("order")->Arg (14)->Arg (15)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_TransformFftw)->ArgName ("order")->Arg (14)->Arg (15)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_TransformFallback)->ArgName ("order")->Arg (14)->Arg (15)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_TransformPowerSpectrum)->ArgName ("order")->Arg (14)->Arg (15)->Unit (benchmark::kMicrosecond);
