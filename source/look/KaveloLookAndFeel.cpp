/*
 * Connects the framework's drawing callbacks to the glass painters. The framework calls the
 * overrides while a control paints; they pass the control on, and the painters read its properties
 * to choose a variant. Because the painters draw button and combo box texts together with the
 * backgrounds, the separate text callbacks are deliberately empty. Colours reach the framework's
 * own drawing through setupColours, while the painters take theirs from Palette.
 */
#include "look/KaveloLookAndFeel.h"

#include "look/Palette.h"
#include "look/glass/GlassPainters.h"
#include "look/glass/GlassProperties.h"
#include "look/glass/KnobGeometry.h"
#include "look/text/FontShim.h"
#include "look/text/MakeFont.h"
#include "look/text/TextStyles.h"

// Static, so the table can be read without an instance. The glass combo box painter uses Palette
// directly, so a change to the ComboBox rows does not alter what it draws.
std::vector<std::pair<int, juce::Colour>> KaveloLookAndFeel::colourTable()
{
    using namespace juce;

    return {
        { ResizableWindow::backgroundColourId,          Palette::background },
        { ComboBox::textColourId,                       Palette::text },
        { ComboBox::backgroundColourId,                 Palette::transparent },
        { ComboBox::arrowColourId,                      Palette::accent },
        { PopupMenu::backgroundColourId,                Palette::surface },
        { PopupMenu::textColourId,                      Palette::text },
        { PopupMenu::highlightedBackgroundColourId,     Palette::accent },
        { PopupMenu::highlightedTextColourId,           Palette::background },
        { Label::textColourId,                          Palette::text },
        { TextButton::textColourOffId,                  Palette::text },
        { TextButton::textColourOnId,                   Palette::background },
        { TextButton::buttonColourId,                   Palette::surface },
        { TextButton::buttonOnColourId,                 Palette::accent },
        { TextEditor::textColourId,                     Palette::text },
        { TextEditor::backgroundColourId,               Palette::transparent },
        { AlertWindow::backgroundColourId,              Palette::surface },
        { AlertWindow::textColourId,                    Palette::text },
        { TooltipWindow::backgroundColourId,            Palette::surface.brighter (0.05f) },
        { TooltipWindow::textColourId,                  Palette::text },
        { TooltipWindow::outlineColourId,               Palette::line },
    };
}

void KaveloLookAndFeel::setupColours()
{
    for (const auto& [id, colour] : colourTable())
        setColour (id, colour);
}

// The framework's background colour is ignored: the painter chooses its colours from the button's
// state and properties.
void KaveloLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    drawGlassButtonBackground (g, button, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

void KaveloLookAndFeel::drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool)
{
    // The glass painter has drawn the text with the background.
}

juce::Font KaveloLookAndFeel::getPopupMenuFont()
{
    return makeFont (TextStyles::menuText);
}

// The size and arrow rectangle passed in are unused, because the painter works from the box's own
// local bounds.
void KaveloLookAndFeel::drawComboBox (juce::Graphics& g, int, int, bool isButtonDown,
                                      int, int, int, int, juce::ComboBox& box)
{
    drawGlassComboBox (g, box, isButtonDown);
}

// The visible text of a box does not take this font; drawGlassComboBox picks one for each kind of
// box.
juce::Font KaveloLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return FontShim::defaultFont (13.0f);
}

void KaveloLookAndFeel::positionComboBoxText (juce::ComboBox&, juce::Label& label)
{
    // The glass painter draws the text; the box's own label never shows.
    label.setBounds (0, 0, 0, 0);
}

// Empty because drawGlassComboBox already falls back to the placeholder text; drawing it here as
// well would show it twice.
void KaveloLookAndFeel::drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox&, juce::Label&)
{
}

void KaveloLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPos, float, float,
                                          juce::Slider::SliderStyle, juce::Slider& slider)
{
    // The slider position is a pixel coordinate in the same space as x, not a proportion. The
    // style is not looked at, so the fill runs from left to right whatever it is.
    drawLinearTrack (g, juce::Rectangle<int> (x, y, width, height).toFloat(), sliderPos);

    // The slider's own text, so its suffix and decimals apply (and its hyphen-minus stays).
    g.setColour (Palette::text);
    g.setFont (FontShim::defaultFont (12.5f));
    g.drawText (slider.getTextFromValue (slider.getValue()), juce::Rectangle<int> (x, y, width, height),
                juce::Justification::centred, true);
}

void KaveloLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                          juce::Slider& slider)
{
    const auto& props = slider.getProperties();

    // A rotary slider can be shown as a text field. That case must return before the knob is
    // drawn, and it uses neither the angles nor the position.
    if (GlassProperties::rotaryKind (props) == GlassProperties::RotaryKind::field)
    {
        drawGlassValueField (g, slider);
        return;
    }

    // Here the position is a proportion from 0 to 1, which the geometry combines with the start
    // and end angles; drawKnob then works only with finished angles and radii.
    drawKnob (g, KnobGeometry::forSlider (x, y, width, height, sliderPosProportional,
                                          rotaryStartAngle, rotaryEndAngle,
                                          GlassProperties::isBipolar (props),
                                          GlassProperties::neutralPosition (props),
                                          Palette::accent));
}

void KaveloLookAndFeel::drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics& g,
                                                  const juce::Path& path, juce::Image&)
{
    g.setColour (Palette::surface.withAlpha (0.9f));
    g.fillPath (path);
    // The edge comes after the fill because the stroke is centred on the path: 0.6 of its 1.2
    // width lies inside and would otherwise be covered.
    g.setColour (Palette::line.brighter (0.18f));
    g.strokePath (path, juce::PathStrokeType (1.2f));
}
