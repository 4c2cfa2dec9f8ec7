#include <gtest/gtest.h>

#include "engine/KaveloAudioProcessor.h"
#include "views/spectrum/SpectrumComponent.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{
    constexpr int blockSize = 512;

    /** count samples of a sine at a peak level in dBFS, both channels, from sample 0. */
    std::vector<float> sine (double hz, double peakDb, double rate, int count)
    {
        const double amplitude = std::pow (10.0, peakDb / 20.0);
        std::vector<float> s ((size_t) count);
        for (int i = 0; i < count; ++i)
            s[(size_t) i] = (float) (amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate));
        return s;
    }

    /** The signal through the host's audio path, in host-sized blocks. */
    void playThroughHost (KaveloAudioProcessor& p, const std::vector<float>& s)
    {
        juce::MidiBuffer midi;
        for (size_t pos = 0; pos < s.size(); pos += blockSize)
        {
            const int n = (int) std::min ((size_t) blockSize, s.size() - pos);
            juce::AudioBuffer<float> buffer (2, n);
            buffer.copyFrom (0, 0, s.data() + pos, n);
            buffer.copyFrom (1, 0, s.data() + pos, n);
            p.processBlock (buffer, midi);
        }
    }

    /** The signal as the capture thread hands its blocks over, each reporting its rate. */
    void captureBlocks (KaveloAudioProcessor& p, const std::vector<float>& s, double rate)
    {
        for (size_t pos = 0; pos < s.size(); pos += blockSize)
        {
            const int n = (int) std::min ((size_t) blockSize, s.size() - pos);
            p.processSystemAudioBlock (s.data() + pos, s.data() + pos, n, rate);
        }
    }
}

// While the product runs, the rate of the analysed samples can change under the views and
// the loudness meter: the host prepares again at another rate, the capture device reports
// another rate with its blocks, or system-audio mode ends and the host's rate returns.
// After each change a bin-centred 1500 Hz sine must read 0 dB at its bin (the spectrum
// converts hertz with the new rate) and a -20 dBFS 997 Hz tone -20 LUFS, gated every
// 100 ms (the meter measures at the new rate).
TEST (AnalysisRate, TheRateChangesWhileRunning)
{
    struct Case
    {
        const char* what;
        std::function<void (KaveloAudioProcessor&)> before;   // the running state, at another rate
        std::function<void (KaveloAudioProcessor&)> change;
        std::function<void (KaveloAudioProcessor&, const std::vector<float>&)> play;
    };

    const Case cases[] {
        { "the host prepares again, 44.1 -> 96 kHz",
          [] (KaveloAudioProcessor& p) { playThroughHost (p, sine (997.0, -20.0, 44100.0, 44100)); },
          [] (KaveloAudioProcessor& p) { p.prepareToPlay (96000.0, blockSize); },
          [] (KaveloAudioProcessor& p, const std::vector<float>& s) { playThroughHost (p, s); } },

        { "a captured block at 96 kHz",
          [] (KaveloAudioProcessor& p) { captureBlocks (p, sine (997.0, -20.0, 48000.0, 48000), 48000.0); },
          [] (KaveloAudioProcessor&) {},
          [] (KaveloAudioProcessor& p, const std::vector<float>& s) { captureBlocks (p, s, 96000.0); } },

        // The capture ran at 44.1 kHz (its flag set as while it runs; the blocks it would
        // deliver are handed over directly), then the mode is switched off.
        { "system-audio mode off, back to the host's 96 kHz",
          [] (KaveloAudioProcessor& p)
          {
              p.prepareToPlay (96000.0, blockSize);
              p.systemAudioActive.store (true);
              captureBlocks (p, sine (997.0, -20.0, 44100.0, 44100), 44100.0);
          },
          [] (KaveloAudioProcessor& p) { p.setSystemAudioMode (false); },
          [] (KaveloAudioProcessor& p, const std::vector<float>& s) { playThroughHost (p, s); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        KaveloAudioProcessor p;
        p.prepareToPlay (44100.0, blockSize);
        p.parameters.getParameter ("specSmooth")->setValueNotifyingHost (0.0f);   // each frame exact

        SpectrumComponent spectrum (p);   // made and run at the old rate
        c.before (p);
        spectrum.updateFrame();
        ASSERT_NE (p.analysisSampleRate.load(), 96000.0);

        c.change (p);
        c.play (p, sine (997.0, -20.0, 96000.0, 96000));   // one second
        EXPECT_EQ (p.analysisSampleRate.load(), 96000.0);
        EXPECT_NEAR (p.loudnessMeter.momentaryLufs.load(), -20.0f, 0.05f);
        EXPECT_NEAR (p.loudnessMeter.integratedLufs.load(), -20.0f, 0.05f);
        EXPECT_EQ (p.loudnessMeter.gatedBlockCount.load(), 7);   // the 400 ms window full, then every 100 ms

        // 16384 points at 96 kHz: 1500 Hz is bin 256.
        c.play (p, sine (1500.0, 0.0, 96000.0, 16384));
        spectrum.updateFrame();
        ASSERT_EQ (spectrum.getFftOrder(), 14);
        EXPECT_NEAR (spectrum.levelAtFrequency (1500.0f), 0.0f, 0.005f);
        EXPECT_LT (spectrum.levelAtFrequency (1500.0f + 10.0f * 96000.0f / 16384.0f), -90.0f);
    }
}

namespace
{
    /** A capture thread that hands 96 kHz blocks of a steady tone to the processor, as the
        system-audio capture does, and counts how often it was started. */
    struct DeliveringCapture : public SystemAudioCapture
    {
        explicit DeliveringCapture (KaveloAudioProcessor& p) : SystemAudioCapture ({}), processor (p) {}
        ~DeliveringCapture() override { stopThread (3000); }

        void run() override
        {
            starts.fetch_add (1);
            const auto block = sine (1500.0, -6.0, 96000.0, blockSize);
            while (! threadShouldExit())
            {
                processor.processSystemAudioBlock (block.data(), block.data(), blockSize, 96000.0);
                blocks.fetch_add (1);
                wait (1);
            }
        }

        KaveloAudioProcessor& processor;
        std::atomic<int> starts { 0 }, blocks { 0 };
    };
}

// In system-audio mode the capture thread is the ring's writer: the host's prepare must
// stop it around the ring's resize and start it again, never resize under it.
TEST (AnalysisRate, HostPrepareInSystemAudioModeRestartsTheCaptureAroundTheResize)
{
    KaveloAudioProcessor p;
    p.prepareToPlay (44100.0, blockSize);

    auto capture = std::make_unique<DeliveringCapture> (p);
    auto& running = *capture;
    p.systemAudioActive.store (true);   // the flag before the thread, as the mode sets it
    p.systemCapture = std::move (capture);
    p.systemCapture->startThread();

    auto waitFor = [] (auto condition)
    {
        for (int i = 0; i < 2000 && ! condition(); ++i)
            juce::Thread::sleep (1);
        return condition();
    };
    ASSERT_TRUE (waitFor ([&] { return running.blocks.load() >= 3; }));

    for (int i = 1; i <= 3; ++i)
    {
        p.prepareToPlay (48000.0, i * 100000);   // a new ring size each time
        EXPECT_TRUE (waitFor ([&] { return running.starts.load() == 1 + i; })) << running.starts.load();
        EXPECT_TRUE (p.systemCapture->isThreadRunning());
    }

    const int before = running.blocks.load();
    EXPECT_TRUE (waitFor ([&] { return running.blocks.load() >= before + 3; }));   // delivering again
    EXPECT_EQ (p.analysisSampleRate.load(), 96000.0);   // the capture's rate, not the host's
    EXPECT_EQ (p.hostSampleRate.load(), 48000.0);

    p.setSystemAudioMode (false);   // stops and deletes the capture, back to the host's rate
    EXPECT_EQ (p.systemCapture, nullptr);
    EXPECT_EQ (p.analysisSampleRate.load(), 48000.0);
}
