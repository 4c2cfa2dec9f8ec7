#pragma once

#include "editor/KaveloAudioProcessorEditor.h"
#include "tests/support/ScopedWrapperType.h"

#include <memory>
#include <optional>

/** A processor and its editor, both made again by each open(): as inside the standalone
    (standalone true) or as a plug-in host makes them. */
struct EditorTestRig
{
    KaveloAudioProcessorEditor& open (bool standalone = false)
    {
        close();
        std::optional<ScopedWrapperType> wrapper;
        if (standalone)
            wrapper.emplace (juce::AudioProcessor::wrapperType_Standalone);
        processor = std::make_unique<KaveloAudioProcessor>();
        editor = std::make_unique<KaveloAudioProcessorEditor> (*processor);
        return *editor;
    }

    /** The editor goes first: it refers to its processor. */
    void close()
    {
        editor.reset();
        processor.reset();
    }

    std::unique_ptr<KaveloAudioProcessor> processor;
    std::unique_ptr<KaveloAudioProcessorEditor> editor;
};
