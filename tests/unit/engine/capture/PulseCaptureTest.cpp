// The standalone's processor capturing from a private PulseAudio daemon through libpulse:
// a tone played with pacat reaches the ring at the sink's rate, and the capture follows
// a suspended sink, a server that restarts, a new default sink and a removed one.
#include <gtest/gtest.h>

#include "engine/KaveloAudioProcessor.h"
#include "tests/support/PulseDaemon.h"
#include "tests/support/ScopedWrapperType.h"

#include <cmath>
#include <functional>
#include <memory>
#include <thread>

namespace
{
    struct RingLevel
    {
        double rmsDb = -200.0;
        float peak = 0.0f;
    };

    /** RMS (in dBFS) and peak of the newest samples of both ring channels. */
    RingLevel newestLevel (const KaveloAudioProcessor& p, int count)
    {
        std::vector<float> l ((size_t) count), r ((size_t) count);
        p.captureRing.readLatest (l.data(), r.data(), count, 0);
        double sum = 0.0;
        RingLevel level;
        for (size_t i = 0; i < l.size(); ++i)
        {
            sum += (double) l[i] * l[i] + (double) r[i] * r[i];
            level.peak = std::max ({ level.peak, std::abs (l[i]), std::abs (r[i]) });
        }
        level.rmsDb = 10.0 * std::log10 (std::max (sum / (2.0 * count), 1e-20));
        return level;
    }

    /** Polls a condition for up to ms milliseconds. */
    bool within (int ms, const std::function<bool()>& condition)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;
        while (! condition())
        {
            if ((juce::int32) (juce::Time::getMillisecondCounter() - end) >= 0)
                return condition();
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
        }
        return true;
    }

    // A sine of amplitude 0.5: RMS 0.5 / sqrt 2, -9.03 dBFS.
    constexpr double toneRmsDb = -9.0309;

    bool hearsTone (const KaveloAudioProcessor& p, double rate, int count)
    {
        const auto level = newestLevel (p, count);
        return p.analysisSampleRate.load() == rate && std::abs (level.rmsDb - toneRmsDb) < 0.2;
    }
}

/** Each test has a daemon in a folder of its own, and a standalone-type processor that
    reaches it through PULSE_SERVER. Members go in reverse order: the processor (and its
    capture thread) first, then the environment, then the daemon and its folder. */
class PulseCapture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! daemon.start())
            GTEST_SKIP() << "the private PulseAudio daemon cannot start here: " << daemon.failure();
        server = std::make_unique<ScopedPulseServer> (daemon.serverAddress());
    }

    void startProcessor()
    {
        ScopedWrapperType standalone (juce::AudioProcessor::wrapperType_Standalone);
        processor = std::make_unique<KaveloAudioProcessor>();
        ASSERT_TRUE (processor->systemAudioActive.load());
    }

    std::string loadNullSink (const std::string& name, int rate)
    {
        const auto loaded = daemon.pactl ({ "load-module", "module-null-sink", "sink_name=" + name, "rate=" + std::to_string (rate) });
        EXPECT_EQ (loaded.exitCode, 0) << loaded.output;
        return juce::String (loaded.output).trim().toStdString();   // the module's index
    }

    PulseDaemon daemon;
    std::unique_ptr<ScopedPulseServer> server;
    std::unique_ptr<KaveloAudioProcessor> processor;
};

TEST_F (PulseCapture, ToneReachesTheRingAndSilenceKeepsASuspendedSinkMoving)
{
    PulseTone tone (daemon, "t", 48000);
    ASSERT_TRUE (daemon.heardOnMonitor ("t"));
    startProcessor();
    ASSERT_TRUE (within (2000, [&] { return hearsTone (*processor, 48000.0, 48000); }))
        << "rms " << newestLevel (*processor, 48000).rmsDb << " dB at " << processor->analysisSampleRate.load() << " Hz";
    EXPECT_NEAR (newestLevel (*processor, 48000).peak, 0.5f, 0.01f);
    EXPECT_NEAR (processor->peakLevels[0].load(), 0.5f, 0.01f);
    EXPECT_NEAR (processor->peakLevels[1].load(), 0.5f, 0.01f);
    EXPECT_TRUE (tone.isPlaying());

    // A suspended sink gives its monitor nothing: silence blocks keep the write index moving.
    ASSERT_EQ (daemon.pactl ({ "suspend-sink", "t", "1" }).exitCode, 0);
    ASSERT_TRUE (within (2000, [&] { return newestLevel (*processor, 4800).peak == 0.0f; }));
    const auto before = processor->captureRing.getWriteIndex();
    std::this_thread::sleep_for (std::chrono::milliseconds (500));
    EXPECT_GE ((juce::uint32) (processor->captureRing.getWriteIndex() - before), 48000u * 4 / 10);
    EXPECT_EQ (newestLevel (*processor, 4800).peak, 0.0f);
}

TEST_F (PulseCapture, CapturesAgainWithin2SecondsOfTheServerRestarting)
{
    {
        PulseTone tone (daemon, "t", 48000);
        ASSERT_TRUE (daemon.heardOnMonitor ("t"));
        startProcessor();
        ASSERT_TRUE (within (2000, [&] { return hearsTone (*processor, 48000.0, 4800); }));
        daemon.kill();
    }

    // The server is gone: nothing arrives, not even silence.
    std::this_thread::sleep_for (std::chrono::milliseconds (700));
    const auto stalled = processor->captureRing.getWriteIndex();
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    EXPECT_EQ (processor->captureRing.getWriteIndex(), stalled);

    // Restarted: the capture is back within 2 s (its blocks move the write index again),
    // and has the tone within 2 s of the tone reaching the new server's monitor.
    ASSERT_TRUE (daemon.start()) << daemon.failure();
    EXPECT_TRUE (within (2000, [&] { return processor->captureRing.getWriteIndex() != stalled; }));
    PulseTone tone (daemon, "t", 48000);
    ASSERT_TRUE (daemon.heardOnMonitor ("t"));
    EXPECT_TRUE (within (2000, [&] { return hearsTone (*processor, 48000.0, 4800); }))
        << "rms " << newestLevel (*processor, 4800).rmsDb << " dB";
}

TEST_F (PulseCapture, FollowsTheDefaultSinkAndItsRemoval)
{
    // Each tone stops before the default changes: the server would move it along.
    {
        PulseTone toneIntoT (daemon, "t", 48000);
        ASSERT_TRUE (daemon.heardOnMonitor ("t"));
        startProcessor();
        ASSERT_TRUE (within (2000, [&] { return hearsTone (*processor, 48000.0, 4800); }));
    }

    // A new default at another rate, with the tone played into it.
    const auto module = loadNullSink ("u", 44100);
    {
        PulseTone toneIntoU (daemon, "u", 44100);
        ASSERT_TRUE (daemon.heardOnMonitor ("u"));
        ASSERT_EQ (daemon.pactl ({ "set-default-sink", "u" }).exitCode, 0);
        EXPECT_TRUE (within (1500, [&] { return hearsTone (*processor, 44100.0, 4410); }))
            << "rms " << newestLevel (*processor, 4410).rmsDb << " dB at " << processor->analysisSampleRate.load() << " Hz";
    }

    // The default sink's module unloaded: the capture reopens on the new default, t.
    ASSERT_EQ (daemon.pactl ({ "unload-module", module }).exitCode, 0);
    EXPECT_TRUE (within (2000, [&] { return processor->analysisSampleRate.load() == 48000.0; }));
    PulseTone toneIntoT (daemon, "t", 48000);
    ASSERT_TRUE (daemon.heardOnMonitor ("t"));
    EXPECT_TRUE (within (2000, [&] { return hearsTone (*processor, 48000.0, 4800); }))
        << "rms " << newestLevel (*processor, 4800).rmsDb << " dB at " << processor->analysisSampleRate.load() << " Hz";
}
