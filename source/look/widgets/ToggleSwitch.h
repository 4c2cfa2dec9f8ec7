#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A button drawn as a sliding on/off switch: the settings pages' toggles.
    Clicking toggles its state. The switch is at most 34 x 18 px, centred in the
    component, and shrinks with a smaller component.

    Tooltips come with the framework button, already a settable tooltip client: a
    second such base would make the tooltip window's lookup of the client
    ambiguous, and no tooltip would show. */
class ToggleSwitch : public juce::Button
{
public:
    ToggleSwitch();

    /** Where the switch's parts go in a component of the given size. */
    struct Geometry
    {
        juce::Rectangle<float> track;
        float trackCorner = 0.0f;
        juce::Rectangle<float> thumb;   // a square: the thumb's circle
    };

    static Geometry geometry (float width, float height, bool on);

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleSwitch)
};

/** A switch thumb in its square: a glow in the accent when on, a faint ring while
    highlighted, a shade one pixel below, then the thumb (white on, grey off). */
void drawToggleSwitch (juce::Graphics& g, juce::Rectangle<float> thumb, bool on, bool highlighted);
