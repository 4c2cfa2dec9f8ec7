#include <benchmark/benchmark.h>

#include "editor/KaveloAudioProcessorEditor.h"

// One refresh pass of the whole window (every view's updateFrame) followed by a paint of
// the whole window into an image, at the default 1200 x 660, with noise in the ring.
static void BM_EditorRefreshAndPaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    KaveloAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    juce::Random rng (11);
    auto feed = [&]
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                block.setSample (c, i, (rng.nextFloat() - 0.5f) * 0.5f);
        processor.processBlock (block, midi);
    };
    for (int i = 0; i < 200; ++i)
        feed();

    KaveloAudioProcessorEditor editor (processor);
    double now = 0.0;
    editor.refreshClock = [&now] { return now; };
    juce::Image image (juce::Image::ARGB, 1200, 660, true);

    for (auto _ : state)
    {
        state.PauseTiming();
        feed();   // about 10 ms of new audio per pass, as at 100 passes per second
        feed();
        now += 10.0;
        state.ResumeTiming();

        editor.refreshFrame();
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_EditorRefreshAndPaint)->Unit (benchmark::kMillisecond)->MinTime (2.0);

// The window's own painting alone (background, bars, frames, titles), children hidden.
static void BM_EditorHeaderPaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    KaveloAudioProcessor processor;
    KaveloAudioProcessorEditor editor (processor);
    for (auto* c : editor.getChildren())
        c->setVisible (false);
    juce::Image image (juce::Image::ARGB, 1200, 660, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_EditorHeaderPaint)->Unit (benchmark::kMillisecond);
