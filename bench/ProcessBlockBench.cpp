#include <benchmark/benchmark.h>

#include "engine/KaveloAudioProcessor.h"

// processBlock on stereo blocks at 48 kHz with non-unity gains, so every step of the
// path runs (input gain, ring, loudness meter, peaks, channel mode, dim, output gain).
static void BM_ProcessBlock (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int blockSize = (int) state.range (0);
    KaveloAudioProcessor p;
    p.prepareToPlay (48000.0, blockSize);
    for (auto [id, v] : { std::pair { "inputGain", 1.5f }, { "outputGain", -2.0f }, { "channelMode", 1.0f }, { "dim", 1.0f } })
    {
        auto* param = p.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (v));
    }

    juce::AudioBuffer<float> source (2, blockSize), buffer (2, blockSize);
    juce::Random rng (7);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            source.setSample (c, i, rng.nextFloat() * 0.5f - 0.25f);
    juce::MidiBuffer midi;

    // The copy of the fresh block is timed too (a few ns per block).
    for (auto _ : state)
    {
        buffer.makeCopyOf (source, true);
        p.processBlock (buffer, midi);
        benchmark::ClobberMemory();
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_ProcessBlock)->Arg (64)->Arg (512)->Arg (4096)->Unit (benchmark::kMicrosecond);
