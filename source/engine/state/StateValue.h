#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Reads a number from a state property: a number, a switch, or a text that is one
    decimal number and nothing else (surrounding spaces aside). Anything else, a
    missing property, and values that are not finite ("nan", "inf", too large for a
    double) give nothing.

    The text is read without the framework's own number parsers: its double parser
    overflows an int on a long exponent ("1e99999999999"), and its int parser wraps
    around ("4294967298" reads as 2). */
std::optional<double> readStateNumber (const juce::var& value);

/** Reads a switch from a state property: "true"/"yes" and "false"/"no" in any letter
    case, or a number (non-zero is on); anything else gives the default. */
bool readStateFlag (const juce::var& value, bool defaultValue);

/** Reads a 32-bit ARGB colour from a state property: a whole number from -2^31 to
    2^32 - 1 (the colour picker stores its colour as a signed int, so an opaque colour is
    negative; the unsigned form reads the same). Anything else gives nothing. */
std::optional<juce::uint32> readStateArgb (const juce::var& value);

/** Reads a text from a state property: the default when the property is absent or holds
    nothing but spaces, else its text as it stands. */
juce::String readStateText (const juce::var& value, const juce::String& defaultValue);
