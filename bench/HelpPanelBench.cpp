#include <benchmark/benchmark.h>

#include "editor/HelpPanel.h"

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
