#include <benchmark/benchmark.h>

#include "bench/BenchSignals.h"
#include "editor/KaveloAudioProcessorEditor.h"
#include "engine/ChoiceIndices.h"

#include <cmath>
#include <memory>

namespace
{
    /** A processor with noise in its ring and the whole window over it at 1200 x 660, its
        refresh driven by a clock the benchmark moves. */
    struct EditorRig
    {
        EditorRig()
        {
            processor.prepareToPlay (48000.0, 512);
            for (int i = 0; i < 200; ++i)
                feed();
        }

        void open()
        {
            editor = std::make_unique<KaveloAudioProcessorEditor> (processor);
            editor->refreshClock = [this] { return now; };
        }

        void feed()
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 512; ++i)
                    block.setSample (c, i, (rng.nextFloat() - 0.5f) * 0.5f);
            processor.processBlock (block, midi);
        }

        /** About 10 ms of new audio, as at 100 passes per second, and the clock moved on. */
        void advance()
        {
            feed();
            feed();
            now += 10.0;
        }

        /** One refresh pass and a paint of the whole window into the image (under a scale
            transform when the image is larger than the window). */
        void pass (juce::Image& image)
        {
            editor->refreshFrame();
            juce::Graphics g (image);
            const float scale = (float) image.getWidth() / (float) editor->getWidth();
            if (scale != 1.0f)
                g.addTransform (juce::AffineTransform::scale (scale));
            editor->paintEntireComponent (g, true);
        }

        /** Three warm-up passes (the pictures made once per size), then the timed passes. */
        void run (benchmark::State& state, juce::Image& image)
        {
            for (int i = 0; i < 3; ++i)
            {
                advance();
                pass (image);
            }

            for (auto _ : state)
            {
                state.PauseTiming();
                advance();
                state.ResumeTiming();
                pass (image);
            }
        }

        juce::ScopedJuceInitialiser_GUI juce;
        KaveloAudioProcessor processor;
        std::unique_ptr<KaveloAudioProcessorEditor> editor;
        juce::AudioBuffer<float> block { 2, 512 };
        juce::MidiBuffer midi;
        juce::Random rng { 11 };
        double now = 0.0;
    };
}

// One refresh pass of the whole window (every view's updateFrame) followed by a paint of
// the whole window into an image, at the default 1200 x 660, with noise in the ring, after
// 3 warm-up passes (the pictures made once per size are not part of a frame).
static void BM_EditorRefreshAndPaint (benchmark::State& state)
{
    EditorRig rig;
    rig.open();
    juce::Image image (juce::Image::ARGB, 1200, 660, true);
    rig.run (state, image);
}
BENCHMARK (BM_EditorRefreshAndPaint)->Unit (benchmark::kMillisecond)->MinTime (2.0);

// The same pass with the window at other sizes, up to the largest it allows, after 3
// warm-up passes: 1920 x 1080, 2560 x 1440 (a maximised window on a 1440p screen) and
// 3200 x 2000.
static void BM_EditorSizeRefreshAndPaint (benchmark::State& state)
{
    EditorRig rig;
    rig.open();
    const int w = (int) state.range (0), h = (int) state.range (1);
    rig.editor->setSize (w, h);
    juce::Image image (juce::Image::ARGB, w, h, true);
    rig.run (state, image);
}
BENCHMARK (BM_EditorSizeRefreshAndPaint)
    ->ArgNames ({ "w", "h" })->Args ({ 1920, 1080 })->Args ({ 2560, 1440 })->Args ({ 3200, 2000 })
    ->Unit (benchmark::kMillisecond)->MinTime (2.0);

// The same pass at FFT 32768 in a view mode (0 SPECTRUM, 1 SPLIT, 2 SPECTROGRAM), after
// 3 warm-up passes, into an image at a scale in percent: 125 paints a 1500 x 825 image
// under a 1.25 scale transform, as on a display scaled to 125 %.
static void BM_EditorViewRefreshAndPaint (benchmark::State& state)
{
    EditorRig rig;
    const int view = (int) state.range (0);
    BenchSignals::setParam (rig.processor, "fftSize", 6.0f);
    BenchSignals::setParam (rig.processor, "spectrogram", view != ViewMode::spectrum ? 1.0f : 0.0f);
    BenchSignals::setParam (rig.processor, "sgSplit", view == ViewMode::split ? 1.0f : 0.0f);
    rig.open();

    const float scale = (float) state.range (1) / 100.0f;
    juce::Image image (juce::Image::ARGB, (int) std::ceil (1200 * scale), (int) std::ceil (660 * scale), true);
    rig.run (state, image);
}
BENCHMARK (BM_EditorViewRefreshAndPaint)
    ->ArgNames ({ "view", "scale" })
    ->Args ({ ViewMode::spectrum, 100 })->Args ({ ViewMode::split, 100 })->Args ({ ViewMode::spectrogram, 100 })
    ->Args ({ ViewMode::spectrum, 125 })->Args ({ ViewMode::split, 125 })->Args ({ ViewMode::spectrogram, 125 })
    ->Unit (benchmark::kMillisecond)->MinTime (2.0);

// The window's own painting alone (background, bars, frames, titles), children hidden.
static void BM_EditorHeaderPaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    KaveloAudioProcessor processor;
    KaveloAudioProcessorEditor editor (processor);
    for (auto* c : editor.getChildren())
        c->setVisible (false);
    juce::Image image (juce::Image::ARGB, 1200, 660, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_EditorHeaderPaint)->Unit (benchmark::kMillisecond);
