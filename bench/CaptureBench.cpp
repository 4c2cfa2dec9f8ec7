#include <benchmark/benchmark.h>

#include "engine/KaveloAudioProcessor.h"
#include "engine/capture/SystemAudioCapture.h"
#include "tests/support/PulseDaemon.h"

#include <sys/resource.h>

#include <atomic>
#include <memory>

namespace
{
    double cpuMilliseconds (const rusage& u)
    {
        return (double) (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0
             + (double) (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
    }

    /** One private daemon with a 1 kHz tone playing into its default sink, shared by every
        repetition; it goes (killed, its folder removed) when the program ends. */
    struct ToneServer
    {
        ToneServer()
        {
            if (! daemon.start())
                return;
            server = std::make_unique<ScopedPulseServer> (daemon.serverAddress());
            tone = std::make_unique<PulseTone> (daemon, "t", 48000);
            ready = daemon.heardOnMonitor ("t");
        }

        PulseDaemon daemon;
        std::unique_ptr<ScopedPulseServer> server;
        std::unique_ptr<PulseTone> tone;
        bool ready = false;
    };
}

// The capture thread's own CPU time (getrusage of the thread, read inside it) over 10 s of
// capturing the daemon's default sink while the tone plays: Arg 0 the capture alone, Arg 1
// with each block handed to the processor (ring, loudness meter, peaks) as the standalone does.
static void BM_SystemAudioCaptureThreadCpu (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    static ToneServer toneServer;
    if (! toneServer.ready)
    {
        state.SkipWithError (("no private PulseAudio daemon with a tone: " + toneServer.daemon.failure()).c_str());
        return;
    }

    const bool throughProcessor = state.range (0) != 0;
    KaveloAudioProcessor processor;

    for (auto _ : state)
    {
        struct Measure
        {
            bool started = false;
            rusage first {}, last {};
            double firstMs = 0, lastMs = 0;
            int64_t frames = 0;
            juce::WaitableEvent finished;
            std::atomic<bool> done { false };
        } m;

        SystemAudioCapture capture ([&] (const float* l, const float* r, int n, double rate)
        {
            if (m.done.load())
                return;
            const double now = juce::Time::getMillisecondCounterHiRes();
            if (! m.started)
            {
                getrusage (RUSAGE_THREAD, &m.first);   // includes connecting and opening
                m.firstMs = now;
                m.started = true;
            }
            if (throughProcessor)
                processor.processSystemAudioBlock (l, r, n, rate);
            m.frames += n;
            if (now - m.firstMs >= 10000.0)
            {
                getrusage (RUSAGE_THREAD, &m.last);
                m.lastMs = now;
                m.done = true;
                m.finished.signal();
            }
        });

        capture.startThread();
        const bool finished = m.finished.wait (20000);
        capture.stopThread (3000);
        if (! finished)
        {
            state.SkipWithError ("the capture did not run for 10 s");
            return;
        }

        const double wallMs = m.lastMs - m.firstMs;
        const double cpuMs = cpuMilliseconds (m.last) - cpuMilliseconds (m.first);
        state.SetIterationTime (wallMs / 1000.0);
        state.counters["cpu_percent_of_a_core"] = 100.0 * cpuMs / wallMs;
        state.counters["startup_cpu_ms"] = cpuMilliseconds (m.first);
        state.counters["frames_per_s"] = (double) m.frames * 1000.0 / wallMs;
    }
}
BENCHMARK (BM_SystemAudioCaptureThreadCpu)->Arg (0)->Arg (1)->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
