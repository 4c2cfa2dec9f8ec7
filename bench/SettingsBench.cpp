#include <benchmark/benchmark.h>

#include "editor/KaveloAudioProcessorEditor.h"
#include "editor/settings/SettingsTabs.h"

#include <chrono>
#include <memory>

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace
{
    /** The settings tabs over the editor's spectrum page, as the call-out holds them. */
    struct SpecTabsRig
    {
        SpecTabsRig()
            : editor (processor),
              tabs ({ "Spectrum" }, { [this] { return editor.buildSpecPage(); } })
        {
        }

        juce::ScopedJuceInitialiser_GUI juce;
        KaveloAudioProcessor processor;
        KaveloAudioProcessorEditor editor;
        SettingsTabs tabs;
    };

    /** Runs the message loop until the condition holds or a second has passed. */
    template <typename Condition>
    bool pumpUntil (Condition&& condition)
    {
        const auto end = juce::Time::getMillisecondCounter() + 1000;
        while (! condition() && juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::yield();
        return condition();
    }

    /** A 1 px child that notes when it is first painted: put on top of a call-out, it is
        painted with the call-out's first picture. */
    struct PaintProbe : public juce::Component
    {
        void paint (juce::Graphics&) override { painted = true; }
        bool painted = false;
    };
}

// A click on the spectrum tab: the shown page goes and the spectrum page (21 rows, 17
// attachments) is built anew.
static void BM_SettingsTabRebuildSpec (benchmark::State& state)
{
    SpecTabsRig rig;
    for (auto _ : state)
        rig.tabs.selectTab (0);
    state.counters["rows"] = rig.tabs.getCurrentPage()->getRows().size();
}
BENCHMARK (BM_SettingsTabRebuildSpec)->Unit (benchmark::kMillisecond)->MinTime (2.0);

// The same click and the first paint of the tabs with the new page, 320 x 768.
static void BM_SettingsTabRebuildSpecAndPaint (benchmark::State& state)
{
    SpecTabsRig rig;
    juce::Image image (juce::Image::ARGB, 320, 768, true);
    for (auto _ : state)
    {
        rig.tabs.selectTab (0);
        juce::Graphics g (image);
        rig.tabs.paintEntireComponent (g, true);
    }
}
BENCHMARK (BM_SettingsTabRebuildSpecAndPaint)->Unit (benchmark::kMillisecond)->MinTime (2.0);

// From the gear's click (showSettings) to the call-out window's first paint on the screen
// (needs an X display). paintNow 0: through the message loop as the program runs it, which
// paints at the framework's next repaint pass; 1: the window's pending paint done at once
// after showSettings, the work alone.
static void BM_SettingsOpenToFirstPaint (benchmark::State& state)
{
    const bool paintNow = state.range (0) != 0;
    juce::ScopedJuceInitialiser_GUI juce;
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        state.SkipWithError ("no display");
        return;
    }

    KaveloAudioProcessor processor;
    KaveloAudioProcessorEditor editor (processor);
    editor.setTopLeftPosition (100, 100);
    editor.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    editor.setVisible (true);
    pumpUntil ([&] { return editor.getPeer() != nullptr && editor.getPeer()->isFocused(); });
    if (auto* peer = editor.getPeer())
        peer->grabFocus();
    pumpUntil ([] { return false; });   // a second for the window to settle

    for (auto _ : state)
    {
        PaintProbe probe;
        const auto start = std::chrono::steady_clock::now();
        editor.showSettings();
        auto* box = editor.settingsCallOut.getComponent();
        box->addAndMakeVisible (probe);
        probe.setBounds (box->getWidth() / 2, box->getHeight() / 2, 1, 1);
        if (paintNow)
            box->getPeer()->performAnyPendingRepaintsNow();
        pumpUntil ([&] { return probe.painted; });
        const auto elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime (elapsed);

        juce::Component::SafePointer<juce::CallOutBox> callOut (box);
        box->removeChildComponent (&probe);
        box->dismiss();
        pumpUntil ([&] { return callOut == nullptr; });
        if (! probe.painted)
        {
            state.SkipWithError ("the call-out was not painted within a second");
            return;
        }
    }
}
BENCHMARK (BM_SettingsOpenToFirstPaint)->ArgName ("paintNow")->Arg (0)->Arg (1)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (40);
