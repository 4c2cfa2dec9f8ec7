#include <benchmark/benchmark.h>

#include "editor/HelpPanel.h"
#include "editor/KaveloAudioProcessorEditor.h"

// Opening the quick guide: the panel built with its whole text and laid out at its
// 540 x 520 (what the call-out does on each click of "?"), then gone again.
static void BM_HelpPanelOpen (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    for (auto _ : state)
    {
        HelpPanel panel;
        benchmark::DoNotOptimize (panel.guideText.getTextHeight());
    }
}
BENCHMARK (BM_HelpPanelOpen)->Unit (benchmark::kMillisecond);

// The same with the panel's first paint into an image, as the call-out shows it.
static void BM_HelpPanelOpenAndPaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::Image image (juce::Image::ARGB, HelpPanel::panelWidth, HelpPanel::panelHeight, true);
    for (auto _ : state)
    {
        HelpPanel panel;
        juce::Graphics g (image);
        panel.paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_HelpPanelOpenAndPaint)->Unit (benchmark::kMillisecond);

// A whole-window paint at 1200 x 660 with the quick guide's call-out closed (0) or open
// (1): what the open guide adds to a frame that repaints the panels under it.
static void BM_EditorPaintWithHelp (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    KaveloAudioProcessor processor;
    KaveloAudioProcessorEditor editor (processor);
    if (state.range (0) != 0)
        editor.showHelp();
    juce::Image image (juce::Image::ARGB, 1200, 660, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
    }
    int callOuts = 0;
    for (auto* child : editor.getChildren())
        callOuts += dynamic_cast<juce::CallOutBox*> (child) != nullptr && child->isVisible() ? 1 : 0;
    state.counters["callOuts"] = callOuts;
}
BENCHMARK (BM_EditorPaintWithHelp)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
