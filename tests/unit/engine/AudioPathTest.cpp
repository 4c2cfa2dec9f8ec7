/*
 * Feeds small blocks with hand-computed results through processBlock and processSystemAudioBlock
 * and checks where the samples end up: the buffer handed back, the capture ring the analysis
 * reads, and the two peak levels. Input gain shows in both the output and the ring, while output
 * gain, channel mode and dim change the output alone. The tests that play audio call prepareToPlay
 * first, which sizes the ring and clears the levels. Two tests call the AudioPathRules functions
 * directly, without a processor.
 */
#include <gtest/gtest.h>

#include "engine/AudioPathRules.h"
#include "engine/KaveloAudioProcessor.h"
#include "tests/support/ScopedWrapperType.h"

#include <limits>

namespace
{
    // Takes the value in the parameter's own unit and normalises it, because setValueNotifyingHost
    // expects 0 to 1: an inputGain of 6 dB, the top of its range, is sent as 1. The id must exist,
    // as the pointer is used unchecked.
    void setParam (KaveloAudioProcessor& p, const char* id, float value)
    {
        auto* param = p.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    // The left list alone sets the buffer's length, so the right list must hold just as many
    // values.
    struct Block
    {
        juce::AudioBuffer<float> buffer;
        Block (std::initializer_list<float> l, std::initializer_list<float> r) : buffer (2, (int) l.size())
        {
            int i = 0;
            for (float v : l) buffer.setSample (0, i++, v);
            i = 0;
            for (float v : r) buffer.setSample (1, i++, v);
        }
    };

    // Processing happens in place: afterwards b holds the output and the input is gone.
    void run (KaveloAudioProcessor& p, juce::AudioBuffer<float>& b)
    {
        juce::MidiBuffer midi;
        p.processBlock (b, midi);
    }

    struct Newest { float l, r; };
    // Reads one sample at offset 0, the last one written. For a block of constant samples this
    // stands for the whole block.
    Newest newestInRing (const KaveloAudioProcessor& p)
    {
        float l = 0, r = 0;
        p.captureRing.readLatest (&l, &r, 1, 0);
        return { l, r };
    }
}

TEST (AudioPath, DecibelsToGainRule)
{
    struct Case { float db, gain; };
    const Case cases[] { { 0, 1 }, { 6, 1.9952623f }, { -6, 0.5011872f }, { -99.9f, 1.0116e-5f }, { -100, 0 }, { -200, 0 } };
    // The tolerance grows with gains above 1, where floats are coarser. It still tells the cut-off
    // apart: plain conversion of -100 dB would give 1e-5, a hundred times too far from the
    // expected 0.
    for (auto c : cases)
        EXPECT_NEAR (AudioPathRules::decibelsToGain (c.db), c.gain, 1e-7f * std::max (1.0f, c.gain)) << c.db;
}

TEST (AudioPath, OutputAndRingByParameterSettings)
{
    // l = 1, r = 0.25 on every sample; what is passed on and what is analysed.
    struct Case
    {
        const char* what;
        // Gains and dimAmount are in dB, mode is the choice index, and dim is a switch: dimAmount
        // counts only while dim is 1.
        float inDb, outDb, mode, dim, dimAmount;
        float outL, outR, ringL, ringR;
    };
    const float in6 = 1.9952623f, out6 = 0.5011872f;
    // Mid is (1 + 0.25) / 2 = 0.625 on both sides; side is (1 - 0.25) / 2 = 0.375, with the right
    // channel inverted. Dim and output gain multiply: 20 dB down is 0.1, times 0.5011872 for -6
    // dB.
    const Case cases[] {
        { "defaults", 0, 0, 0, 0, 6, 1.0f, 0.25f, 1.0f, 0.25f },
        { "input +6", 6, 0, 0, 0, 6, in6, 0.25f * in6, in6, 0.25f * in6 },
        { "output -6", 0, -6, 0, 0, 6, out6, 0.25f * out6, 1.0f, 0.25f },
        { "mid", 0, 0, 1, 0, 6, 0.625f, 0.625f, 1.0f, 0.25f },
        { "side", 0, 0, 2, 0, 6, 0.375f, -0.375f, 1.0f, 0.25f },
        { "left", 0, 0, 3, 0, 6, 1.0f, 1.0f, 1.0f, 0.25f },
        { "right", 0, 0, 4, 0, 6, 0.25f, 0.25f, 1.0f, 0.25f },
        { "dim 6 dB", 0, 0, 0, 1, 6, out6, 0.25f * out6, 1.0f, 0.25f },
        { "dim 20 dB and out -6", 0, -6, 0, 1, 20, 0.1f * out6, 0.025f * out6, 1.0f, 0.25f },
        { "dim off ignores amount", 0, 0, 0, 0, 30, 1.0f, 0.25f, 1.0f, 0.25f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        KaveloAudioProcessor p;
        p.prepareToPlay (48000, 64);
        setParam (p, "inputGain", c.inDb);
        setParam (p, "outputGain", c.outDb);
        setParam (p, "channelMode", c.mode);
        setParam (p, "dim", c.dim);
        setParam (p, "dimAmount", c.dimAmount);

        Block b ({ 1, 1, 1, 1 }, { 0.25f, 0.25f, 0.25f, 0.25f });
        run (p, b.buffer);
        // The fourth sample of the very first block must already have the full gain, so a slow
        // fade towards new settings would fail here.
        EXPECT_NEAR (b.buffer.getSample (0, 3), c.outL, 1e-6);
        EXPECT_NEAR (b.buffer.getSample (1, 3), c.outR, 1e-6);
        const auto ring = newestInRing (p);
        EXPECT_NEAR (ring.l, c.ringL, 1e-6);
        EXPECT_NEAR (ring.r, c.ringR, 1e-6);
    }
}

TEST (AudioPath, DefaultsPassAudioThroughBitExact)
{
    KaveloAudioProcessor p;
    p.prepareToPlay (44100, 512);
    juce::Random rng (1234);
    juce::AudioBuffer<float> b (2, 512), original (2, 512);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            original.setSample (c, i, rng.nextFloat() * 2.0f - 1.0f);
    original.setSample (0, 7, 1.0e-30f);   // a tiny value survives untouched too (no gain applied)
    b.makeCopyOf (original);
    run (p, b);
    // Compares bit patterns, so even a 0 that became -0 would fail, which a comparison of float
    // values would let through.
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (std::memcmp (b.getReadPointer (c), original.getReadPointer (c), 512 * sizeof (float)), 0);
}

// The rule rewrites both samples in place, so each output must come from the two original inputs.
// Mode 9 lies outside the five choices and leaves the pair as it is, like stereo.
TEST (AudioPath, ChannelModeTableOnThePairRule)
{
    struct Case { int mode; float l, r, outL, outR; };
    const Case cases[] {
        { 2, 1, 0, 0.5f, -0.5f },   // Side
        { 1, 1, -1, 0, 0 },         // Mid
        { 3, 0.3f, 0.7f, 0.3f, 0.3f },
        { 4, 0.3f, 0.7f, 0.7f, 0.7f },
        { 0, 0.3f, 0.7f, 0.3f, 0.7f },
        { 9, 0.3f, 0.7f, 0.3f, 0.7f },
    };
    for (auto c : cases)
    {
        float l = c.l, r = c.r;
        AudioPathRules::applyChannelMode (&l, &r, 1, c.mode);
        EXPECT_FLOAT_EQ (l, c.outL) << c.mode;
        EXPECT_FLOAT_EQ (r, c.outR) << c.mode;
    }
}

// A level becomes the larger of the block's absolute peak and 0.85 times its old value. Left goes
// from 0.8 to 0.68 to 0.578, since 0.01 is below the decayed value; right falls from 0.2 to 0.17,
// then jumps to 0.5. The decay is per block, whatever its length.
TEST (AudioPath, PeakLevelsDecayAndMonoCopy)
{
    KaveloAudioProcessor p;
    p.prepareToPlay (48000, 16);

    Block loud ({ 0.5f, -0.8f }, { 0.1f, 0.2f });
    run (p, loud.buffer);
    EXPECT_FLOAT_EQ (p.peakLevels[0].load(), 0.8f);
    EXPECT_FLOAT_EQ (p.peakLevels[1].load(), 0.2f);

    juce::AudioBuffer<float> empty (2, 0);
    run (p, empty);   // an empty block decays both levels
    EXPECT_FLOAT_EQ (p.peakLevels[0].load(), 0.8f * 0.85f);
    EXPECT_FLOAT_EQ (p.peakLevels[1].load(), 0.2f * 0.85f);

    Block quiet ({ 0.01f }, { 0.5f });
    run (p, quiet.buffer);
    EXPECT_FLOAT_EQ (p.peakLevels[0].load(), 0.8f * 0.85f * 0.85f);
    EXPECT_FLOAT_EQ (p.peakLevels[1].load(), 0.5f);

    // A mono block lands in both ring channels and its peak is copied to the right.
    juce::AudioBuffer<float> mono (1, 3);
    mono.setSample (0, 0, 0.1f); mono.setSample (0, 1, -0.9f); mono.setSample (0, 2, 0.3f);
    run (p, mono);
    EXPECT_FLOAT_EQ (p.peakLevels[0].load(), 0.9f);
    EXPECT_FLOAT_EQ (p.peakLevels[1].load(), 0.9f);
    const auto ring = newestInRing (p);
    EXPECT_FLOAT_EQ (ring.l, 0.3f);
    EXPECT_FLOAT_EQ (ring.r, 0.3f);

    p.prepareToPlay (48000, 16);
    EXPECT_EQ (p.peakLevels[0].load(), 0.0f);
    EXPECT_EQ (p.peakLevels[1].load(), 0.0f);
}

// Infinity times 0.85 is still infinity and NaN stays NaN, so one such sample taken as a peak
// would never decay away. The finite samples beside them must still count.
TEST (AudioPath, NonFiniteSamplesDoNotHoldThePeakLevels)
{
    KaveloAudioProcessor p;
    p.prepareToPlay (48000, 16);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    Block faulty ({ inf, 0.25f, -inf }, { nan, -0.5f, nan });
    run (p, faulty.buffer);
    EXPECT_FLOAT_EQ (p.peakLevels[0].load(), 0.25f);
    EXPECT_FLOAT_EQ (p.peakLevels[1].load(), 0.5f);

    juce::AudioBuffer<float> empty (2, 0);
    run (p, empty);
    EXPECT_FLOAT_EQ (p.peakLevels[0].load(), 0.25f * 0.85f);
    EXPECT_FLOAT_EQ (p.peakLevels[1].load(), 0.5f * 0.85f);
}

TEST (AudioPath, PrepareSizesTheRingAndSetsTheRates)
{
    struct Case { double rate; int block; int capacity; };
    // The capacities fit room for four blocks, rounded up to a power of two and no smaller than
    // 524288. Four times 131072 is exactly 524288; one sample more per block needs 524292 and so
    // doubles the ring. A block size of 0 gets the minimum.
    const Case cases[] { { 44100, 512, 524288 }, { 96000, 131072, 524288 }, { 48000, 131073, 1048576 }, { 192000, 0, 524288 } };
    for (auto c : cases)
    {
        KaveloAudioProcessor p;
        p.prepareToPlay (c.rate, c.block);
        EXPECT_EQ (p.captureRing.getCapacity(), c.capacity) << c.block;
        EXPECT_DOUBLE_EQ (p.analysisSampleRate.load(), c.rate);
        EXPECT_DOUBLE_EQ (p.hostSampleRate.load(), c.rate);
        EXPECT_EQ (p.captureRing.getWriteIndex(), 0u);
    }
}

TEST (AudioPath, SystemAudioModeKeepsHostBlocksOutOfTheAnalysis)
{
    KaveloAudioProcessor p;
    p.prepareToPlay (44100, 64);
    p.setSystemAudioMode (true);
    EXPECT_TRUE (p.systemAudioActive.load());
    EXPECT_TRUE ((bool) p.parameters.state.getProperty ("sysAudio"));
    EXPECT_DOUBLE_EQ (p.analysisSampleRate.load(), 44100.0);   // unchanged until a block reports a rate

    Block b ({ 1, 1 }, { 1, 1 });
    run (p, b.buffer);
    EXPECT_EQ (p.captureRing.getWriteIndex(), 0u);
    EXPECT_EQ (p.peakLevels[0].load(), 0.0f);
    EXPECT_FLOAT_EQ (b.buffer.getSample (0, 1), 1.0f);   // host audio still passes

    // A captured block: input gain applies, the rate is taken over.
    setParam (p, "inputGain", -6);
    // Set to show that captured audio skips the output gain: the right sample of -1 must reach the
    // ring as -0.501, not as -0.251 with both gains applied.
    setParam (p, "outputGain", -6);
    const float l[] { 0.5f, 0.5f, 0.5f }, r[] { -1, -1, -1 };
    p.processSystemAudioBlock (l, r, 3, 96000);
    EXPECT_DOUBLE_EQ (p.analysisSampleRate.load(), 96000.0);
    EXPECT_EQ (p.captureRing.getWriteIndex(), 3u);
    const auto ring = newestInRing (p);
    EXPECT_NEAR (ring.l, 0.5f * 0.5011872f, 1e-6);
    EXPECT_NEAR (ring.r, -0.5011872f, 1e-6);
    EXPECT_NEAR (p.peakLevels[1].load(), 0.5011872f, 1e-6);

    // Switching on twice keeps one capture; off restores the host rate.
    auto* capture = p.systemCapture.get();
    p.setSystemAudioMode (true);
    // The same pointer means the running capture was left alone rather than replaced.
    EXPECT_EQ (p.systemCapture.get(), capture);
    p.setSystemAudioMode (false);
    EXPECT_FALSE (p.systemAudioActive.load());
    EXPECT_EQ (p.systemCapture, nullptr);
    EXPECT_DOUBLE_EQ (p.analysisSampleRate.load(), 44100.0);
    EXPECT_FALSE ((bool) p.parameters.state.getProperty ("sysAudio"));

    // A missing property also reads as false, so hasProperty is what shows that the value is
    // really there.
    p.setSystemAudioMode (false);   // written even when nothing changes
    EXPECT_TRUE (p.parameters.state.hasProperty ("sysAudio"));
}

TEST (AudioPath, StandaloneStartsInSystemAudioModeThePluginNever)
{
    {
        // The wrapper type has to be in place before the constructor runs: the mode is expected on
        // straight after construction, with no further call. The inner scope destroys the
        // standalone processor before the plugin case begins.
        ScopedWrapperType standaloneWrapper (juce::AudioProcessor::wrapperType_Standalone);
        KaveloAudioProcessor standalone;
        EXPECT_TRUE (standalone.systemAudioActive.load());
        ASSERT_NE (standalone.systemCapture, nullptr);
        EXPECT_TRUE (standalone.systemCapture->isThreadRunning());
        EXPECT_EQ (standalone.systemCapture->getThreadName(), "Kavelo System Audio");
    }

    ScopedWrapperType pluginWrapper (juce::AudioProcessor::wrapperType_VST3);
    KaveloAudioProcessor plugin;
    EXPECT_FALSE (plugin.systemAudioActive.load());
    EXPECT_EQ (plugin.systemCapture, nullptr);
}
