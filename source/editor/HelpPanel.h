#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The quick guide behind the header's help button: one read-only, word-wrapped,
    scrollable text of a title, an introduction and nine sections, under a faint
    gradient. A new panel is made each time the call-out opens and goes with it; it
    reads nothing from the processor and changes nothing. */
class HelpPanel : public juce::Component
{
public:
    static constexpr int panelWidth = 540, panelHeight = 520;

    HelpPanel();
    ~HelpPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The whole guide; the reader may scroll and select in it, never type. */
    juce::TextEditor guideText;

private:
    /** Appends a heading in the heading font, after an empty line unless it is the first. */
    void addSection (const juce::String& heading);

    /** Appends a body in the body font; its lines are separated by line feeds. */
    void addParagraph (const juce::String& body);

    void buildGuide();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpPanel)
};
