#include <gtest/gtest.h>

#include "engine/KaveloAudioProcessor.h"
#include "engine/presets/PresetStore.h"
#include "tests/support/TemporaryFolder.h"

#include <atomic>
#include <thread>

// A host saving the state on its own thread while the message thread saves and loads
// presets and writes state properties. Adding properties grows (and reallocates) the
// state's property array and each new preset name frees the old string, both while the
// host's copy may iterate them: under AddressSanitizer any unlocked write shows.
TEST (PresetStoreLock, HostSavesWhileTheMessageThreadWritesTheState)
{
    TemporaryFolder presets;
    KaveloAudioProcessor processor;
    PresetStore store (processor, presets.folder);

    std::atomic<bool> done { false };
    std::atomic<int> hostSaves { 0 };
    std::thread host ([&]
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + 2000.0;
        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            juce::MemoryBlock blob;
            processor.getStateInformation (blob);
            if (blob.getSize() > 8)
                ++hostSaves;
        }
        done = true;
    });

    int rounds = 0;
    while (! done)
    {
        store.saveUserPreset ("Round " + juce::String (rounds % 3));
        EXPECT_TRUE (store.loadUserPreset ("Round " + juce::String (rounds % 3)));

        for (int k = 0; k < 200; ++k)
            processor.setStateProperty ("extra" + juce::String (k), rounds * 1000 + k);
        store.setCurrentPresetName ("a name of round " + juce::String (rounds));
        for (int k = 0; k < 200; ++k)
            processor.setStateProperty ("extra" + juce::String (k), {});
        ++rounds;
    }
    host.join();

    EXPECT_GT (rounds, 0);
    EXPECT_GT (hostSaves.load(), 0);
    EXPECT_FALSE (processor.parameters.state.hasProperty ("extra0"));
    EXPECT_EQ (store.getCurrentPresetName(), "a name of round " + juce::String (rounds - 1));
}
