// Frames that change nothing paint nothing: the whole window driven by its refresh passes
// with audio through the processor, first a busy signal (every view asks for a repaint on
// every pass), then silence until the views have settled, after which no view asks for
// one. Frozen views ask for none even while the signal goes on.

#include <gtest/gtest.h>

#include "editor/KaveloAudioProcessorEditor.h"

#include <array>
#include <utility>
#include <vector>

namespace
{
    void setPlain (KaveloAudioProcessor& p, const char* id, float value)
    {
        auto* param = p.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    /** The editor at 1200 x 660 over a processor, its passes 10 ms apart with 10 ms of
        audio (two 512-sample blocks, silent or noise) before each. */
    struct Window
    {
        explicit Window (const std::vector<std::pair<const char*, float>>& parameters)
        {
            processor.prepareToPlay (48000.0, 512);
            for (const auto& [id, value] : parameters)
                setPlain (processor, id, value);
            editor = std::make_unique<KaveloAudioProcessorEditor> (processor);
            editor->setSize (1200, 660);
            editor->refreshClock = [this] { return now; };
            editor->spectrumView.spectrogramClock = [this] { return now; };
            editor->spectrogramView.spectrogramClock = [this] { return now; };
        }

        void passes (int count, bool noise)
        {
            for (int i = 0; i < count; ++i)
            {
                for (int b = 0; b < 2; ++b)
                {
                    for (int c = 0; c < 2; ++c)
                        for (int s = 0; s < 512; ++s)
                            block.setSample (c, s, noise ? 0.6f * (rng.nextFloat() - 0.5f) : 0.0f);
                    processor.processBlock (block, midi);
                }
                now += 10.0;
                editor->refreshFrame();
            }
        }

        /** Repaints each view asked for so far: spectrum, spectrogram, scope, goniometer, meter. */
        std::array<int, 5> repaints() const
        {
            return { editor->spectrumView.getFrameRepaintCount(), editor->spectrogramView.getFrameRepaintCount(),
                     editor->scopeView.getFrameRepaintCount(), editor->gonioView.getFrameRepaintCount(),
                     editor->meterView.getFrameRepaintCount() };
        }

        KaveloAudioProcessor processor;
        std::unique_ptr<KaveloAudioProcessorEditor> editor;
        juce::AudioBuffer<float> block { 2, 512 };
        juce::MidiBuffer midi;
        juce::Random rng { 5 };
        double now = 1000.0;
    };

    struct QuietCase
    {
        const char* name;
        std::vector<std::pair<const char*, float>> parameters;
    };

    const char* const viewNames[] = { "spectrum", "spectrogram", "scope", "goniometer", "meter" };
}

// Each layout and view mode: noise, then 15 s of silence, then 2 s more in which no view repaints.
TEST (QuietFrames, SettledViewsPaintNothing)
{
    const std::vector<QuietCase> cases {
        { "defaults: spectrum with history, scrolling scope, polar samples", {} },
        { "split: piano strip, triggered scope, Lissajous, Low focus",
          { { "spectrogram", 1.0f }, { "sgSplit", 1.0f }, { "specPiano", 1.0f }, { "scopeMs", 20.0f },
            { "gonioMode", 0.0f }, { "focus", 1.0f } } },
        { "spectrogram: bars, free-running scope, polar levels, a loudness target",
          { { "spectrogram", 1.0f }, { "specBands", 96.0f }, { "scopeFree", 1.0f }, { "gonioMode", 2.0f },
            { "loudTarget", 8.0f }, { "scopePeakHist", 1.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Window w (c.parameters);

        const auto before = w.repaints();
        w.passes (50, true);
        const auto noisy = w.repaints();
        for (int v = 0; v < 5; ++v)
        {
            if (v == 1 && ! w.editor->spectrogramView.isVisible())
                continue;   // the spectrogram instance of SPLIT and the strip
            EXPECT_GE (noisy[(size_t) v] - before[(size_t) v], 45) << viewNames[v] << " while noise plays";
        }

        w.passes (1500, false);
        const auto settled = w.repaints();
        w.passes (200, false);
        const auto after = w.repaints();
        for (int v = 0; v < 5; ++v)
            EXPECT_EQ (after[(size_t) v], settled[(size_t) v]) << viewNames[v] << " once silence has settled";
    }
}

// Frozen views stand still while the noise goes on: the spectrogram (in SPLIT) and the
// scope, triggered and scrolling, ask for no repaint.
TEST (QuietFrames, FrozenViewsPaintNothing)
{
    for (const float scopeMs : { 20.0f, 3000.0f })
    {
        SCOPED_TRACE (scopeMs);
        Window w ({ { "spectrogram", 1.0f }, { "sgSplit", 1.0f }, { "scopeMs", scopeMs } });
        w.passes (30, true);
        setPlain (w.processor, "sgFreeze", 1.0f);
        setPlain (w.processor, "scopeFreeze", 1.0f);
        w.passes (2, true);   // the pass that sees the switch may still show what it had

        const auto frozen = w.repaints();
        w.passes (100, true);
        const auto after = w.repaints();
        EXPECT_EQ (after[1], frozen[1]) << "spectrogram";
        EXPECT_EQ (after[2], frozen[2]) << "scope";
        EXPECT_GE (after[0] - frozen[0], 95) << "the spectrum goes on";
    }
}
