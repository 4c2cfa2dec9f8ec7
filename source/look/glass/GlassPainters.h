#pragma once

#include "look/glass/GlassState.h"
#include "look/glass/IconGlyph.h"
#include "look/glass/KnobGeometry.h"

#include <juce_gui_basics/juce_gui_basics.h>

/*  The glass look shared by the product's controls: dark rounded pills with a soft
    vertical gradient, a hairline highlight along the top and a faint outline,
    value fields sunk into the surface, and an accent-coloured knob arc.

    Areas are in the painted component's own coordinates. The painters keep no
    state; what they show comes from their arguments, the component's glass
    properties (see GlassProperties) and the Palette. Message thread only. */

/** The pill every glass control starts from: gradient fill, top highlight, 1 px outline. */
void drawGlassPill (juce::Graphics& g, juce::Rectangle<float> area, GlassState state,
                    float cornerRadius, juce::Colour outline);

/** A plain button: a pill, outlined and ringed in the colour while on. */
void drawGlassButton (juce::Graphics& g, juce::Rectangle<float> area, bool on,
                      juce::Colour colour, GlassState state);

/** A toggle pill: a status dot (lit while on and enabled) and its text. */
void drawGlassLabelPill (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text,
                         const juce::Font& font, bool on, juce::Colour dotColour, GlassState state);

/** The small downward triangle at the right of a plain combo field. */
void drawComboArrow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

/** A glyph centred in the area. */
void drawIcon (juce::Graphics& g, juce::Rectangle<float> area, IconGlyph glyph, juce::Colour colour);

/** A value well with an optional caption before the value and an optional unit after it. */
void drawGlassField (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& caption,
                     const juce::String& value, const juce::String& unit, bool bright);

/** A button by its glass properties: icon pill, toggle pill or plain button, text included. */
void drawGlassButtonBackground (juce::Graphics& g, juce::Button& button, bool highlighted, bool down);

/** A combo box by its glass properties: field, preset box or plain field, text included. */
void drawGlassComboBox (juce::Graphics& g, juce::ComboBox& box, bool buttonDown);

/** A rotary slider drawn as a value field from its glass properties. */
void drawGlassValueField (juce::Graphics& g, juce::Slider& slider);

/** A knob: track, body, value arc with its glow, and pointer. */
void drawKnob (juce::Graphics& g, const KnobGeometry& knob);

/** A linear slider's track with the accent fill up to the thumb. */
void drawLinearTrack (juce::Graphics& g, juce::Rectangle<float> area, float thumbPosition);
