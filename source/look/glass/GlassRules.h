#pragma once

#include "look/glass/GlassState.h"

#include <juce_graphics/juce_graphics.h>

/** The glass corner radius in pixels. */
constexpr float glassCornerRadius = 7.0f;

/** The faint outline of unlit pills and fields: white at alpha 0.08 (0x14FFFFFF). */
juce::Colour glassFaintOutline();

/** The text colour of a glass control: textDim when disabled, textHi while the
    mouse is over it, text otherwise. */
juce::Colour glassTextColour (bool enabled, bool highlighted);

/** The top and bottom colours of a glass pill's vertical gradient. Hover and
    pressed shades apply only while the control is enabled; pressed darkens the
    normal or hover pair by 0.1. */
juce::Colour glassPillTopColour (GlassState state);
juce::Colour glassPillBottomColour (GlassState state);

/** A value field's number: with decimals above 0 fixed notation with exactly that
    many places, else the general form with up to six significant digits (a whole
    number shows without a decimal point). Always with a full stop as the point. */
juce::String formatFieldNumber (double value, int decimals);

/** A value field's text: the slider value times scale, formatted, with a "+" in
    front of values of 0 or more when showPlus is set, and every hyphen turned into
    the minus sign. A negative zero counts as zero: it shows as "+0.0", not "+−0.0". */
juce::String valueFieldText (double sliderValue, int decimals, double scale, bool showPlus);

/** A plain glass button draws its text in the caps style when the text equals its
    own upper-case form and holds at least one letter A to Z. */
bool usesCapsStyle (const juce::String& text);

/** The fill length of a linear track whose thumb is at thumbPosition pixels:
    clamp (thumb − x, 0, width). The fill and its marker show only above 1 px. */
float linearTrackFillLength (float x, float width, float thumbPosition);
