#include <gtest/gtest.h>

#include "engine/KaveloAudioProcessor.h"
#include "tests/realtime/AllocationGuard.h"

namespace
{
    void set (KaveloAudioProcessor& p, const char* id, float value)
    {
        auto* param = p.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }
}

TEST (AudioThread, TheGuardSeesAnAllocation)
{
    AllocationGuard guard;
    std::vector<float> v (1000);
    asm volatile ("" : : "g" (v.data()) : "memory");
    EXPECT_EQ (guard.allocations(), 1);
}

// The audio thread's work allocates nothing, whatever the settings and block sizes.
TEST (AudioThread, ProcessBlockAndCapturedBlocksAllocateNothing)
{
    juce::ScopedJuceInitialiser_GUI juce;
    KaveloAudioProcessor p;
    p.prepareToPlay (48000.0, 4096);
    set (p, "inputGain", 3.0f);
    set (p, "outputGain", -2.0f);
    set (p, "dim", 1.0f);

    juce::AudioBuffer<float> stereo (2, 4096), mono (1, 100);
    juce::MidiBuffer midi;
    juce::Random rng (3);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 4096; ++i)
            stereo.setSample (c, i, rng.nextFloat() - 0.5f);

    // A captured block at a new rate re-prepares the meter (that may allocate); the
    // scratch arrays grow once. Both happen before the guarded part.
    std::vector<float> l (2048, 0.25f), r (2048, -0.25f);
    p.processSystemAudioBlock (l.data(), r.data(), 2048, 48000.0);

    AllocationGuard guard;
    for (int mode = 0; mode < 5; ++mode)
    {
        set (p, "channelMode", (float) mode);
        for (int n : { 4096, 512, 64, 1, 0 })
        {
            juce::AudioBuffer<float> view (stereo.getArrayOfWritePointers(), 2, n);
            p.processBlock (view, midi);
        }
        p.processBlock (mono, midi);
    }
    for (int i = 0; i < 50; ++i)
        p.processSystemAudioBlock (l.data(), r.data(), 2048 - i, 48000.0);

    EXPECT_EQ (guard.allocations(), 0);
}
