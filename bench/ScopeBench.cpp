#include <benchmark/benchmark.h>

#include "bench/BenchSignals.h"
#include "engine/KaveloAudioProcessor.h"
#include "views/scope/ScopeComponent.h"

#include <cmath>
#include <vector>

// One refresh pass of the oscilloscope on a 1200 x 400 component: the samples of one
// 60 Hz frame (800 at 48 kHz) arrive in the ring, then updateFrame and paint into an
// ARGB image, as the window's back buffer is on X11 with shared memory, or an RGB one.
// Part 0 times both, 1 updateFrame only, 2 paint only.
namespace
{
    using BenchSignals::setParam;

    void runScope (benchmark::State& state, float scopeMs, bool freeRun)
    {
        juce::ScopedJuceInitialiser_GUI juce;
        const int part = (int) state.range (0);
        constexpr int frameSamples = 800;

        KaveloAudioProcessor processor;
        processor.prepareToPlay (48000.0, 512);
        setParam (processor, "scopeMs", scopeMs);
        setParam (processor, "scopeFree", freeRun ? 1.0f : 0.0f);

        const auto signal = BenchSignals::busySignal (0.05f);
        size_t position = 0;
        auto feed = [&]
        {
            if (position + frameSamples > signal.size())
                position = 0;
            processor.captureRing.write (signal.data() + position, nullptr, frameSamples);
            position += frameSamples;
        };

        ScopeComponent scope (processor);
        scope.setBounds (0, 0, 1200, 400);
        juce::Image target (state.range (1) == 0 ? juce::Image::ARGB : juce::Image::RGB, 1200, 400, true);

        // Settle: the first pass makes the image, the next ones fill it.
        for (int i = 0; i < 240; ++i)
        {
            feed();
            scope.updateFrame();
        }

        for (auto _ : state)
        {
            feed();
            if (part != 2)
                scope.updateFrame();
            if (part != 1)
            {
                juce::Graphics g (target);
                scope.paintEntireComponent (g, false);
            }
            benchmark::ClobberMemory();
        }

        state.SetLabel (scope.isScrolling() ? "scrolling" : "triggered");
    }
}

static void BM_ScopeTriggered50ms (benchmark::State& state)   { runScope (state, 50.0f, false); }
static void BM_ScopeScrolling3s (benchmark::State& state)     { runScope (state, 3000.0f, false); }
static void BM_ScopeFreeRun10ms (benchmark::State& state)     { runScope (state, 10.0f, true); }

static void partsAndTargets (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "part", "rgb" })->Args ({ 0, 0 })->Args ({ 1, 0 })->Args ({ 2, 0 })->Args ({ 0, 1 })->Args ({ 2, 1 });
    b->Unit (benchmark::kMicrosecond);
}

BENCHMARK (BM_ScopeTriggered50ms)->Apply (partsAndTargets);
BENCHMARK (BM_ScopeScrolling3s)->Apply (partsAndTargets);
BENCHMARK (BM_ScopeFreeRun10ms)->Apply (partsAndTargets);
