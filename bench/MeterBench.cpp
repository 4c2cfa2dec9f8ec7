#include <benchmark/benchmark.h>

#include "bench/BenchSignals.h"
#include "engine/KaveloAudioProcessor.h"
#include "views/meter/MeterComponent.h"

#include <cmath>

// One refresh pass of the level meter at its default size in the full layout
// (276 x 498: VU, readouts, bars and the loudness panel, with a loudness target):
// updateFrame, then paint with the child controls into an image.
// Args: the focus (0 Full, 1 Low); the part timed (0 both, 1 updateFrame only, 2 paint only).
static void BM_MeterFrameAndPaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    KaveloAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    BenchSignals::setParam (p, "focus", (float) state.range (0));
    BenchSignals::setParam (p, "loudTarget", 1.0f);   // a target, so the markers are drawn too

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < 400; ++block)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
            {
                const double t = (double) (block * 512 + i) / 48000.0;
                buffer.setSample (c, i, (c == 0 ? 0.3f : 0.2f) * (float) std::sin (2.0 * 3.14159265358979 * 440.0 * t)
                                        + 0.05f * (float) std::sin (2.0 * 3.14159265358979 * 3000.0 * t));
            }
        p.processBlock (buffer, midi);
    }

    MeterComponent meter (p);
    meter.setBounds (0, 0, 276, 498);
    juce::Image image (juce::Image::ARGB, 276, 498, true);
    meter.updateFrame();   // so that a paint-only run paints a live frame

    const int part = (int) state.range (1);   // 0 both, 1 updateFrame only, 2 paint only
    for (auto _ : state)
    {
        if (part != 2)
            meter.updateFrame();
        if (part != 1)
        {
            // Painted over the previous frame: the editor's own background is not the meter's work.
            juce::Graphics g (image);
            meter.paintEntireComponent (g, false);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_MeterFrameAndPaint)->Args ({ 0, 0 })->Args ({ 1, 0 })->Args ({ 0, 1 })->Args ({ 1, 1 })->Args ({ 0, 2 })
    ->Unit (benchmark::kMicrosecond);
