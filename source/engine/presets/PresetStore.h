#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class KaveloAudioProcessor;

/** The factory and user presets: lists them, applies a factory preset, saves the whole
    current setup as a user preset file, loads one back, and keeps the current preset's
    name in the state property "presetName". Owned by the editor; message thread only,
    every call synchronous (file access included). Failures fall back silently. */
class PresetStore
{
public:
    /** Works on the processor's state and layout values. The presets folder is the given
        one, or when none is given the folder chosen for this module
        (PresetFiles::folderForThisModule); it is created when it can be and never changes. */
    explicit PresetStore (KaveloAudioProcessor& processor, const juce::File& folder = {});

    /** The eleven factory preset names in their fixed order, "Default" first. */
    juce::StringArray getFactoryPresetNames() const;

    /** The user presets now in the presets folder, sorted ignoring letter case. */
    juce::StringArray getUserPresetNames() const;

    /** True when the presets folder holds the file of a user preset of exactly this name:
        the same answer as finding the name in getUserPresetNames, without reading the
        whole folder. */
    bool hasUserPreset (const juce::String& name) const;

    /** Returns every parameter but "theme" and "staticColor" to its default and the four
        layout values to those of "Default", then makes the named factory preset's
        settings (none for "Default" or a name outside the list, letter case counting);
        the name becomes the current name either way. */
    void applyFactoryPreset (const juce::String& name);

    /** Saves the whole setup under the name (trimmed and made a legal file name); a name
        with nothing left writes nothing. A file that cannot be written leaves the current
        name "Default". */
    void saveUserPreset (const juce::String& name);

    /** Loads the listed user preset of exactly this name; keeps "theme", "staticColor"
        and a live "sysAudio". False, with nothing changed, when there is no such file or
        it is not a state. */
    bool loadUserPreset (const juce::String& name);

    /** "presetName" of the state, or "Default" when it is absent. */
    juce::String getCurrentPresetName() const;
    void setCurrentPresetName (const juce::String& name);

    /** Clamps to [0.25, 0.8], [0.2, 0.8], [0.2, 0.8] and [150, 480] and stores the four
        layout values; a fraction that is not finite leaves its value as it was. */
    void setLayout (float fracSpec, float fracScope, float fracSg, int meterWidth);

    /** Sets "uiFracSpec", "uiFracScope", "uiFracSg" (doubles) and "uiMeterW" on the tree
        from the layout values. */
    void writeLayoutToState (juce::ValueTree& tree) const;

    /** Takes the four layout properties of the tree into the layout values (clamped); a
        property that is absent or not a finite number leaves its value as it was. */
    void readLayoutFromState (const juce::ValueTree& tree);

    const juce::File& getPresetsFolder() const noexcept { return presetsFolder; }

private:
    void setParameterValue (juce::RangedAudioParameter& parameter, float plainValue);

    KaveloAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    juce::File presetsFolder;

    JUCE_DECLARE_NON_COPYABLE (PresetStore)
};
