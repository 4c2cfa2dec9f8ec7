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
