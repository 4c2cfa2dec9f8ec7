#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

/** The single look and feel of the product, on the framework's fourth-generation
    look (its dark scheme). The editor makes one, calls setupColours, and installs
    it on itself and as the framework default so that menus, call-outs, alert
    windows and tooltips share it.

    Buttons, combo boxes and sliders are painted by the glass painters, which read
    the glass properties set on each control. Fonts made without a typeface keep
    the framework's default sans-serif typeface. */
class KaveloLookAndFeel : public juce::LookAndFeel_V4
{
public:
    KaveloLookAndFeel() = default;

    /** The framework colours the look sets, as (colour id, colour), in the order set. */
    static std::vector<std::pair<int, juce::Colour>> colourTable();

    /** Sets the colours of colourTable on this look, in order. */
    void setupColours();

    // Button
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // PopupMenu
    juce::Font getPopupMenuFont() override;

    // ComboBox
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox&, juce::Label&) override;

    // Slider
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;

    // CallOutBox
    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&, juce::Image&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KaveloLookAndFeel)
};
