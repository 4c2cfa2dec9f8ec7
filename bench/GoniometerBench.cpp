#include <benchmark/benchmark.h>

#include "bench/BenchSignals.h"
#include "engine/KaveloAudioProcessor.h"
#include "views/goniometer/GoniometerComponent.h"

#include <cmath>
#include <vector>

// One refresh pass of the goniometer at its default size in the full layout (322 x 191):
// the samples of one 60 Hz frame (800 at 48 kHz) arrive in the ring, then updateFrame and
// paint into an ARGB image. Arguments: the mode (0 Lissajous, 1 Polar Sample, 2 Polar
// Level), the dot size x 10, the focus band, and what is timed (0 both, 1 updateFrame
// only, 2 paint only).
namespace
{
    using BenchSignals::setParam;

    // Two seconds of a wide stereo mix: shared bass, partly shared mids, independent noise.
    void makeSignal (std::vector<float>& left, std::vector<float>& right)
    {
        left.resize (96000);
        right.resize (96000);
        juce::Random rng (5);
        for (size_t i = 0; i < left.size(); ++i)
        {
            const double t = (double) i / 48000.0;
            const float bass = (float) (0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * 70.0 * t));
            const float mid = (float) (0.25 * std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * t));
            const float mid2 = (float) (0.25 * std::sin (2.0 * juce::MathConstants<double>::pi * 554.0 * t + 0.7));
            left[i] = bass + mid + 0.08f * (rng.nextFloat() - 0.5f);
            right[i] = bass + mid2 + 0.08f * (rng.nextFloat() - 0.5f);
        }
    }

    void BM_Goniometer (benchmark::State& state)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        const int mode = (int) state.range (0);
        const float dotSize = (float) state.range (1) / 10.0f;
        const int focus = (int) state.range (2);
        const int part = (int) state.range (3);
        constexpr int frameSamples = 800;

        KaveloAudioProcessor processor;
        processor.prepareToPlay (48000.0, 512);
        setParam (processor, "gonioMode", (float) mode);
        setParam (processor, "gonioDotSize", dotSize);
        setParam (processor, "gonioGain", 1.0f);
        setParam (processor, "focus", (float) focus);

        std::vector<float> left, right;
        makeSignal (left, right);
        size_t position = 0;
        auto feed = [&]
        {
            if (position + frameSamples > left.size())
                position = 0;
            processor.captureRing.write (left.data() + position, right.data() + position, frameSamples);
            position += frameSamples;
        };

        GoniometerComponent gonio (processor);
        gonio.setBounds (0, 0, 322, 191);
        juce::Image target (juce::Image::ARGB, 322, 191, true);

        auto pass = [&] (bool update, bool paint)
        {
            feed();
            if (update)
                gonio.updateFrame();
            if (paint)
            {
                juce::Graphics g (target);
                gonio.paintEntireComponent (g, false);
            }
        };

        for (int i = 0; i < 60; ++i)   // settle: the image, the masks and the picture
            pass (true, true);

        for (auto _ : state)
        {
            pass (part != 2, part != 1);
            benchmark::ClobberMemory();
        }
    }
}

BENCHMARK (BM_Goniometer)
    ->ArgNames ({ "mode", "dot10", "focus", "part" })
    ->Args ({ 0, 5, 0, 0 })->Args ({ 1, 5, 0, 0 })->Args ({ 2, 5, 0, 0 })
    ->Args ({ 0, 15, 0, 0 })->Args ({ 1, 15, 0, 0 })->Args ({ 1, 40, 0, 0 })
    ->Args ({ 1, 5, 2, 0 })
    ->Args ({ 2, 5, 0, 1 })->Args ({ 2, 5, 0, 2 })
    ->Unit (benchmark::kMicrosecond);
