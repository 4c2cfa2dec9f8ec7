/*
 * Feeds the bench signal through a real processor and spectrum view once, reads the settled levels
 * back and reduces them to one decibel value per column, then times a smoothing over copies of
 * those columns. All of that preparation happens before the timed loop, and the benchmark's
 * argument picks the smoothing.
 */
#include <benchmark/benchmark.h>

#include "bench/BenchSignals.h"
#include "engine/KaveloAudioProcessor.h"
#include "views/spectrum/GaussianSmooth.h"
#include "views/spectrum/PeakKeepingSmooth.h"
#include "views/spectrum/SpectrumColumns.h"
#include "views/spectrum/SpectrumComponent.h"

#include <vector>

// The smoothing of the spectrum line's columns on its own: the plain Gaussian (kind 0)
// against the peak-keeping smoothing the line uses (kind 1), on the columns of the busy
// bench signal (three tones in noise) at the full layout's width and the default size.
namespace
{
    std::vector<float> busyColumns()
    {
        KaveloAudioProcessor processor;
        processor.prepareToPlay (48000.0, 512);
        SpectrumComponent view (processor);
        view.setBounds (0, 0, 848, 255);
        const auto signal = BenchSignals::busySignal (0.1f);
        for (int i = 0; i < 120; ++i)
        {
            // The passes read straight on without wrapping round, so the signal must hold at least
            // 120 * 457 = 54840 samples.
            processor.captureRing.write (signal.data() + (size_t) i * 457, nullptr, 457);
            view.updateFrame();
        }

        constexpr int fftLength = 16384, bins = fftLength / 2;
        std::vector<float> levels (bins), octaves (bins);
        // Bins lie 48000 / 16384 = 2.93 Hz apart, so bin 1024 asks the view for its level at 3000
        // Hz and the last one, 8191, at about 23997 Hz.
        for (int k = 0; k < bins; ++k)
            levels[(size_t) k] = view.levelAtFrequency ((float) (k * 48000.0 / fftLength));
        fillBinOctaves (octaves.data(), bins, fftLength, 48000.0);

        BinLevels b;
        b.levelsDb = levels.data();
        b.octaves = octaves.data();
        b.binCount = bins;
        b.fftLength = fftLength;
        b.tiltDbPerOct = 2.0f;

        SpectrumMapping m;
        m.area = SpectrumMapping::plotAreaFor (848.0f, 255.0f);
        m.floorDb = -84.0f;
        std::vector<float> columns ((size_t) columnCountFor (m.area.getWidth()));
        aggregateColumns (b, m, columns.data(), (int) columns.size());
        return columns;
    }

    void BM_SpectrumLineSmoothing (benchmark::State& state)
    {
        const auto columns = busyColumns();
        const int count = (int) columns.size();
        const int radius = columnSmoothingRadius (count);
        auto values = columns;
        GaussianSmoothScratch gaussian;
        PeakKeepingSmoothScratch peakKeeping;

        for (auto _ : state)
        {
            // Smoothing overwrites its input, so each pass starts again from the untouched
            // columns; otherwise it would smooth an already smoothed line. The copy counts in the
            // time of both kinds alike.
            std::copy (columns.begin(), columns.end(), values.begin());
            if (state.range (0) == 0)
                gaussianSmooth (values.data(), count, undrawnColumnDb, radius, gaussian);
            else
                peakKeepingSmooth (values.data(), count, undrawnColumnDb, radius, peakKeeping);
            benchmark::DoNotOptimize (values.data());
        }
    }
}

BENCHMARK (BM_SpectrumLineSmoothing)->Arg (0)->Arg (1)->ArgName ("kind")->Unit (benchmark::kMicrosecond);
