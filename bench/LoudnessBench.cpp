/*
 * Times two loudness implementations on identical input, so that their speeds and their readings
 * can be set side by side. A synthetic programme is built once and held both as separate channels
 * and interleaved, because the two meters take different layouts. Each iteration runs the whole
 * programme through one meter block by block. The last readings are reported as counters under the
 * same three names in both benchmarks.
 */
#include <benchmark/benchmark.h>

#include "engine/loudness/LoudnessMeter.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <vector>

// The same 60 s of stereo at 48 kHz, measured in 512-sample blocks by our meter (with
// true peak) and by libebur128 with momentary, short-term, integrated, range and true
// peak. libebur128 is asked for its readings once, at the end (the cheapest use of it);
// our meter publishes every reading as it goes.
namespace
{
    constexpr double rate = 48000.0;
    constexpr int frames = 60 * 48000;
    constexpr int blockSize = 512;

    struct Programme
    {
        std::vector<float> left, right, interleaved;

        Programme()
        {
            // Noise and tones whose level moves every few seconds, something like music.
            left.resize (frames);
            right.resize (frames);
            interleaved.resize (2 * (size_t) frames);
            // A fixed seed gives the same noise on every run. It must not be zero, since the
            // shifts and xors below would then return zero for ever.
            uint64_t state = 0x2545F4914F6CDD1Dull;
            auto uniform = [&state]
            {
                state ^= state << 13;
                state ^= state >> 7;
                state ^= state << 17;
                // The top 53 bits fit a double exactly; scaled by 2/2^53 and shifted they span -1
                // up to just under 1, so 2^52 gives 0.
                return (double) (state >> 11) * (2.0 / 9007199254740992.0) - 1.0;
            };

            for (int i = 0; i < frames; ++i)
            {
                const double t = i / rate;
                // The level stays within -18 ± 12 dB, a factor of about 0.03 to 0.5. With tone and
                // noise summing to at most 1.4, samples stay below about 0.7 and never clip.
                const double level = std::pow (10.0, (-18.0 + 8.0 * std::sin (0.7 * t) + 4.0 * std::sin (3.1 * t)) / 20.0);
                const double tone = 0.5 * std::sin (2.0 * 3.14159265358979 * 220.0 * t) + 0.3 * std::sin (2.0 * 3.14159265358979 * 3300.0 * t);
                left[(size_t) i] = (float) (level * (tone + 0.6 * uniform()));
                right[(size_t) i] = (float) (level * (0.8 * tone + 0.6 * uniform()));
                interleaved[2 * (size_t) i] = left[(size_t) i];
                interleaved[2 * (size_t) i + 1] = right[(size_t) i];
            }
        }
    };

    const Programme& programme()
    {
        // Built on the first call, which both benchmarks make before their timed loop, so
        // generating the signal is not measured.
        static const Programme p;
        return p;
    }
}

static void BM_LoudnessMeter (benchmark::State& state)
{
    const auto& p = programme();
    LoudnessMeter meter;

    for (auto _ : state)
    {
        meter.prepare (rate);
        for (int pos = 0; pos < frames; pos += blockSize)
            meter.process (p.left.data() + pos, p.right.data() + pos, std::min (blockSize, frames - pos));
        benchmark::DoNotOptimize (meter.integratedLufs.load());
        benchmark::DoNotOptimize (meter.truePeak.load());
    }

    // An item is one stereo frame, so items per second divided by 48000 is the speed relative to
    // real time.
    state.SetItemsProcessed (state.iterations() * frames);
    state.counters["integrated"] = meter.integratedLufs.load();
    state.counters["range"] = meter.loudnessRange.load();
    state.counters["truePeak"] = meter.truePeak.load();
}
BENCHMARK (BM_LoudnessMeter)->Unit (benchmark::kMillisecond);

static void BM_Libebur128 (benchmark::State& state)
{
    const auto& p = programme();
    double integrated = 0.0, range = 0.0, peak = 0.0;

    for (auto _ : state)
    {
        // Creating and destroying the state is part of the timed work.
        auto* st = ebur128_init (2, (unsigned long) rate,
                                 EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
        // pos counts frames, so the interleaved offset is doubled: frame 512 starts at float 1024.
        for (int pos = 0; pos < frames; pos += blockSize)
            ebur128_add_frames_float (st, p.interleaved.data() + 2 * (size_t) pos, (size_t) std::min (blockSize, frames - pos));

        double momentary = 0.0, shortTerm = 0.0, left = 0.0, right = 0.0;
        ebur128_loudness_momentary (st, &momentary);
        ebur128_loudness_shortterm (st, &shortTerm);
        ebur128_loudness_global (st, &integrated);
        ebur128_loudness_range (st, &range);
        ebur128_true_peak (st, 0, &left);
        ebur128_true_peak (st, 1, &right);
        peak = std::max (left, right);
        benchmark::DoNotOptimize (momentary + shortTerm + integrated + range + peak);
        ebur128_destroy (&st);
    }

    state.SetItemsProcessed (state.iterations() * frames);
    state.counters["integrated"] = integrated;
    state.counters["range"] = range;
    state.counters["truePeak"] = peak;
}
BENCHMARK (BM_Libebur128)->Unit (benchmark::kMillisecond);
