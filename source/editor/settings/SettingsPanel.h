#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

#include "editor/settings/SettingsLayout.h"

/** One page of the settings call-out: a column of rows, each a caption with a control
    bound to a parameter, a button with an action, a section heading or a coloured note.
    A page is written as one chain of add calls ending with updateSize. */
class SettingsPanel : public juce::Component
{
public:
    struct Row
    {
        std::unique_ptr<juce::Label> label;
        std::unique_ptr<juce::Component> control;   // none for headings and notes
        bool isToggle = false;
        bool isHeading = false;
        bool isNote = false;
        int height = 34;

        SettingsRowKind kind() const;
    };

    explicit SettingsPanel (juce::AudioProcessorValueTreeState& parameters);
    ~SettingsPanel() override;

    /** A switch bound to a bool parameter. */
    SettingsPanel& addToggle (const juce::String& caption, const juce::String& parameterId);
    /** A linear bar bound to a float parameter, showing its range and value text. */
    SettingsPanel& addSlider (const juce::String& caption, const juce::String& parameterId);
    /** A box of the items (ids 1, 2 ...) bound to a choice parameter: item k is choice k - 1. */
    SettingsPanel& addChoice (const juce::String& caption, const juce::String& parameterId, const juce::StringArray& items);
    /** A text button that runs the action when clicked. */
    SettingsPanel& addButton (const juce::String& caption, const juce::String& buttonText, std::function<void()> action);
    /** A section heading, shown in capitals. */
    SettingsPanel& addHeading (const juce::String& text);
    /** A note in the given colour, as many lines high as its text needs. */
    SettingsPanel& addNote (const juce::String& text, juce::Colour colour);

    /** Sizes the page to its rows: the builders' last call. */
    SettingsPanel& updateSize();

    const juce::OwnedArray<Row>& getRows() const noexcept { return rows; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    Row& addRow (const juce::String& caption);
    Row& appendRow (std::unique_ptr<juce::Label> label, int height);

    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::OwnedArray<Row> rows;
    // Declared after the rows, so the attachments go before the controls they bind.
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment> comboAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPanel)
};
