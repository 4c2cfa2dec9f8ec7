#include <gtest/gtest.h>

#include "engine/KaveloAudioProcessor.h"
#include "tests/realtime/AllocationGuard.h"

#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

namespace
{
    void set (KaveloAudioProcessor& p, const char* id, float value)
    {
        auto* param = p.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }
}

namespace
{
    /** Keeps the compiler from leaving out an allocation whose result is never used. */
    template <typename T>
    void keep (T* p) { asm volatile ("" : : "g" (p) : "memory"); }

    struct alignas (64) CacheLine { float values[16]; };
}

// Every way the product or the framework can reach the heap counts: a guard that saw only
// operator new would let a HeapBlock, an Array or a Path in processBlock through.
TEST (AudioThread, TheGuardSeesEveryKindOfAllocation)
{
    struct Case { const char* what; std::function<void()> allocate; };
    const Case cases[] {
        { "std::vector (operator new)", [] { std::vector<float> v (1000); keep (v.data()); } },
        { "operator new, nothrow",      [] { auto* p = new (std::nothrow) float[100]; keep (p); delete[] p; } },
        { "operator new, aligned",      [] { auto* p = new CacheLine; keep (p); delete p; } },
        { "operator new, aligned and nothrow", [] { auto* p = new (std::nothrow) CacheLine[4]; keep (p); delete[] p; } },
        { "juce::HeapBlock (malloc)",   [] { juce::HeapBlock<float> b (1000); keep (b.get()); } },
        { "juce::HeapBlock, cleared (calloc)", [] { juce::HeapBlock<float> b (1000, true); keep (b.get()); } },
        { "juce::HeapBlock::realloc",   [] { juce::HeapBlock<float> b; b.realloc (1000); keep (b.get()); } },
        { "juce::Array::add",           [] { juce::Array<float> a; a.add (1.0f); keep (a.data()); } },
        { "juce::Path::lineTo",         [] { juce::Path p; p.startNewSubPath (0, 0); p.lineTo (1, 1); keep (&p); } },
        { "juce::String",               [] { juce::String s ("a string longer than any small-string buffer"); keep (s.toRawUTF8()); } },
        { "std::aligned_alloc",         [] { void* p = std::aligned_alloc (64, 256); keep (p); std::free (p); } },
        { "posix_memalign",             [] { void* p = nullptr; if (posix_memalign (&p, 64, 256) == 0) keep (p); std::free (p); } },
    };

    for (const auto& c : cases)
    {
        AllocationGuard guard;
        c.allocate();
        EXPECT_GE (guard.allocations(), 1) << c.what;
    }

    // Growing a block that exists counts once.
    void* block = std::malloc (16);
    keep (block);
    {
        AllocationGuard guard;
        block = std::realloc (block, 1 << 16);
        keep (block);
        EXPECT_EQ (guard.allocations(), 1);
    }
    std::free (block);

    // No allocation, no count.
    AllocationGuard guard;
    float onTheStack[64] {};
    keep (onTheStack);
    EXPECT_EQ (guard.allocations(), 0);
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
