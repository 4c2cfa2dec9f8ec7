#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The push button that opens the settings call-out: a glass pill with the gear
    glyph.

    Tooltips come with the framework button, already a settable tooltip client: a
    second such base would make the tooltip window's lookup of the client
    ambiguous, and no tooltip would show. */
class GearButton : public juce::Button
{
public:
    GearButton();

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GearButton)
};
