#include <benchmark/benchmark.h>

#include "editor/KaveloAudioProcessorEditor.h"
#include "tests/support/TemporaryFolder.h"

// The preset tag with a user preset current and 200 user preset files: the header's
// sync each refresh pass decides between FACTORY, USER and no tag.
namespace
{
    struct UserPresets
    {
        explicit UserPresets (KaveloAudioProcessor& processor)
        {
            PresetStore store (processor, folder.folder);
            for (int i = 0; i < 200; ++i)
                store.saveUserPreset ("User preset " + juce::String (i).paddedLeft ('0', 3));
            store.setCurrentPresetName ("User preset 123");
        }

        TemporaryFolder folder;
    };
}

// syncHeader alone: focus and view selectors plus the tag, for a user preset and for a
// name in neither list (its file deleted).
static void BM_PresetTagSync (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    KaveloAudioProcessor processor;
    UserPresets presets (processor);
    if (state.range (0) == 0)
        processor.setStateProperty ("presetName", "Deleted preset");
    KaveloAudioProcessorEditor editor (processor, presets.folder.folder);

    for (auto _ : state)
        editor.syncHeader();

    state.SetLabel (editor.presetBox.getProperties()["glassPreset"].toString().quoted().toStdString());
}
BENCHMARK (BM_PresetTagSync)->Arg (1)->Arg (0)->Unit (benchmark::kMicrosecond);

// What a listing of the folder costs, for comparison: the tag asks for the one file instead.
static void BM_PresetListing (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    KaveloAudioProcessor processor;
    UserPresets presets (processor);
    PresetStore store (processor, presets.folder.folder);

    for (auto _ : state)
        benchmark::DoNotOptimize (store.getUserPresetNames());
}
BENCHMARK (BM_PresetListing)->Unit (benchmark::kMicrosecond);

// One whole refresh pass (every view's updateFrame, no new audio) with the user preset current.
static void BM_EditorRefreshUserPreset (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juce;
    KaveloAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    UserPresets presets (processor);
    KaveloAudioProcessorEditor editor (processor, presets.folder.folder);
    double now = 0.0;
    editor.refreshClock = [&now] { return now; };

    for (auto _ : state)
    {
        now += 10.0;
        editor.refreshFrame();
    }
}
BENCHMARK (BM_EditorRefreshUserPreset)->Unit (benchmark::kMillisecond);
