// The ring, the loudness meter and the peak levels have one writer at a time: at switch-on
// the capture delivers nothing while a processBlock that read the mode as off is still
// inside its ring and meter step, and delivers at once when none is.
#include <gtest/gtest.h>

#include "engine/KaveloAudioProcessor.h"
#include "tests/unit/engine/capture/FakeCaptureBackend.h"

#include <atomic>
#include <thread>

namespace
{
    /** Gives the processor's capture a scripted backend that opens at once and finds one
        packet of 441 frames at 44.1 kHz in every pass; the last one made is kept. */
    void useDeliveringBackend (KaveloAudioProcessor& p, std::atomic<FakeCaptureBackend*>& made)
    {
        p.captureBackendFactory = [&made]
        {
            auto backend = std::make_unique<FakeCaptureBackend> ([] { return juce::Time::getMillisecondCounter(); });
            backend->edit ([] (auto& s) { s.format.sampleRate = 44100.0; s.packetFrames = 441; });
            made = backend.get();
            return std::unique_ptr<CaptureBackend> (std::move (backend));
        };
    }

    bool within (int ms, const std::function<bool()>& condition)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
        while (! condition())
        {
            if ((juce::int32) (juce::Time::getMillisecondCounter() - end) >= 0)
                return condition();
            juce::Thread::sleep (2);
        }
        return true;
    }

    /** Holds the first host block that reaches the step until released. */
    struct StepHold
    {
        juce::WaitableEvent entered, release;
        std::atomic<bool> armed { true };

        static void hook (void* context)
        {
            auto& hold = *static_cast<StepHold*> (context);
            if (hold.armed.exchange (false))
            {
                hold.entered.signal();
                hold.release.wait (10000);
            }
        }
    };
}

TEST (CaptureWriters, TheCaptureWaitsForAnOldModeHostBlockInItsStep)
{
    KaveloAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    std::atomic<FakeCaptureBackend*> backend { nullptr };
    useDeliveringBackend (p, backend);

    StepHold hold;
    p.hostBlockMarker.setStepHook (&StepHold::hook, &hold);
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (2, 512);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                block.setSample (c, i, 0.25f);
        juce::MidiBuffer midi;
        p.processBlock (block, midi);
    });

    ASSERT_TRUE (hold.entered.wait (5000));
    p.setSystemAudioMode (true);

    // The capture opened and has packets, yet nothing reaches the ring, the meter or the peaks.
    ASSERT_TRUE (within (2000, [&] { return backend.load() != nullptr && ! backend.load()->calls().starts.empty(); }));
    juce::Thread::sleep (200);
    EXPECT_EQ (p.captureRing.getWriteIndex(), 0u);
    EXPECT_EQ (p.analysisSampleRate.load(), 48000.0) << "the meter was prepared for the capture's rate";
    EXPECT_EQ (p.peakLevels[0].load(), 0.0f);

    // Released, the host block finishes its step; then the capture delivers.
    hold.release.signal();
    audio.join();
    EXPECT_TRUE (within (2000, [&] { return p.captureRing.getWriteIndex() > 512u + 441u; }));
    EXPECT_EQ (p.analysisSampleRate.load(), 44100.0);
    p.setSystemAudioMode (false);
    p.hostBlockMarker.setStepHook (nullptr, nullptr);
}

TEST (CaptureWriters, WithNoHostBlockTheCaptureDeliversAtOnce)
{
    KaveloAudioProcessor p;
    std::atomic<FakeCaptureBackend*> backend { nullptr };
    useDeliveringBackend (p, backend);

    const auto start = juce::Time::getMillisecondCounter();
    p.setSystemAudioMode (true);
    ASSERT_TRUE (within (2000, [&] { return p.captureRing.getWriteIndex() >= 441u; }));
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 200u);
    EXPECT_EQ (p.analysisSampleRate.load(), 44100.0);
}

// Smoke test: host blocks run without pause while the mode is switched 500 times.
TEST (CaptureWriters, HostBlocksKeepRunningThrough500ModeSwitches)
{
    KaveloAudioProcessor p;
    p.prepareToPlay (48000.0, 256);
    std::atomic<FakeCaptureBackend*> backend { nullptr };
    useDeliveringBackend (p, backend);

    std::atomic<bool> done { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (2, 256);
        juce::MidiBuffer midi;
        while (! done.load())
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 256; ++i)
                    block.setSample (c, i, 0.5f * std::sin (0.1f * (float) i));
            p.processBlock (block, midi);
            ++blocks;
        }
    });

    for (int i = 0; i < 500; ++i)
        p.setSystemAudioMode (i % 2 == 0);
    p.setSystemAudioMode (false);
    done = true;
    audio.join();

    EXPECT_GT (blocks.load(), 0);
    EXPECT_FALSE (p.systemAudioActive.load());
    EXPECT_EQ (p.analysisSampleRate.load(), 48000.0);
}
