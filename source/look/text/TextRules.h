#pragma once

#include <juce_core/juce_core.h>

/** The text with every "-" (U+002D) replaced by U+2212 MINUS SIGN; nothing else changes.
    Every number that the product's own painters draw goes through it. */
juce::String withMinusSign (juce::String text);

/** A number with a fixed count of decimals, as the framework prints it, except that a
    value that rounds to zero at that precision reads as zero, without a minus sign:
    -0.04 with one decimal reads "0.0" (and so does -0.0). No decimals: the nearest whole
    number. */
juce::String fixedDecimals (double value, int decimals);

/** True when fixedDecimals shows the value with a minus sign; false for a value that
    rounds to zero, so that it takes the colour of zero as well as its text. */
bool showsNegative (double value, int decimals);

/** True when the text begins with at least four alphabetic characters and is not
    already all capitals: such texts are words and are drawn in the word style. */
bool hasLetters (const juce::String& text);
