#pragma once

#include "look/glass/IconGlyph.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The component properties that select and tune the glass painters. The editor
    sets them on its controls; the look reads them at paint time. A key is present
    when it exists in the component's property set, whatever its value; absent
    keys read as the defaults below.

    Precedence: for buttons "glassIcon" before "glassPill" before the plain button;
    for combo boxes "glassField" before "glassPreset" before the plain field; for
    rotary sliders "glassField" before the knob. */
class GlassProperties
{
public:
    static inline const juce::Identifier icon     { "glassIcon" };      // text: glyph name
    static inline const juce::Identifier pill     { "glassPill" };      // bool
    static inline const juce::Identifier phones   { "glassPhones" };    // bool
    static inline const juce::Identifier field    { "glassField" };     // text: caption
    static inline const juce::Identifier unit     { "glassUnit" };      // text
    static inline const juce::Identifier decimals { "glassDecimals" };  // integer
    static inline const juce::Identifier scale    { "glassScale" };     // double
    static inline const juce::Identifier sign     { "glassSigned" };    // bool
    static inline const juce::Identifier preset   { "glassPreset" };    // text: tag
    static inline const juce::Identifier bipolar  { "bipolar" };        // bool
    static inline const juce::Identifier neutral  { "neutral" };        // double

    enum class ButtonKind { icon, pill, plain };
    enum class ComboKind  { field, preset, plain };
    enum class RotaryKind { field, knob };

    static ButtonKind buttonKind (const juce::NamedValueSet& p)
    {
        if (p.contains (icon))                         return ButtonKind::icon;
        if ((bool) p.getWithDefault (pill, false))     return ButtonKind::pill;
        return ButtonKind::plain;
    }

    static ComboKind comboKind (const juce::NamedValueSet& p)
    {
        if (p.contains (field))   return ComboKind::field;
        if (p.contains (preset))  return ComboKind::preset;
        return ComboKind::plain;
    }

    static RotaryKind rotaryKind (const juce::NamedValueSet& p)
    {
        return p.contains (field) ? RotaryKind::field : RotaryKind::knob;
    }

    static IconGlyph iconGlyph (const juce::NamedValueSet& p)    { return iconGlyphForName (p[icon].toString()); }
    static bool hasPhones (const juce::NamedValueSet& p)         { return (bool) p.getWithDefault (phones, false); }
    static juce::String caption (const juce::NamedValueSet& p)   { return p[field].toString(); }
    static juce::String unitText (const juce::NamedValueSet& p)  { return p[unit].toString(); }
    static int decimalPlaces (const juce::NamedValueSet& p)      { return (int) p.getWithDefault (decimals, 1); }
    static double valueScale (const juce::NamedValueSet& p)      { return (double) p.getWithDefault (scale, 1.0); }
    static bool isSigned (const juce::NamedValueSet& p)          { return (bool) p.getWithDefault (sign, false); }
    static juce::String presetTag (const juce::NamedValueSet& p) { return p[preset].toString(); }
    static bool isBipolar (const juce::NamedValueSet& p)         { return (bool) p.getWithDefault (bipolar, false); }
    static double neutralPosition (const juce::NamedValueSet& p) { return (double) p.getWithDefault (neutral, 0.5); }
};
