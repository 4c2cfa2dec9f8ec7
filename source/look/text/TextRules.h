#pragma once

#include <juce_core/juce_core.h>

/** The text with every "-" (U+002D) replaced by U+2212 MINUS SIGN; nothing else changes.
    Every number that the product's own painters draw goes through it. */
juce::String withMinusSign (juce::String text);

/** True when the text begins with at least four alphabetic characters and is not
    already all capitals: such texts are words and are drawn in the word style. */
bool hasLetters (const juce::String& text);
