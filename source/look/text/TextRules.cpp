/*
 * Formats numbers for display and tells words from other short texts. showsNegative judges the
 * string that fixedDecimals produces, not the raw value, so sign and text cannot disagree.
 */
#include "look/text/TextRules.h"

#include <cwctype>

juce::String withMinusSign (juce::String text)
{
    if (! text.containsChar ('-'))
        return text;

    return text.replace ("-", juce::String::charToString ((juce::juce_wchar) 0x2212));
}

juce::String fixedDecimals (double value, int decimals)
{
    if (decimals <= 0)
        return juce::String (juce::roundToInt (value));

    auto text = juce::String (value, decimals);

    // "-0", "-0.0", "-0.00" ...: every digit is zero, so the sign says nothing.
    if (text.startsWithChar ('-') && text.substring (1).containsOnly ("0."))
        return text.substring (1);

    return text;
}

bool showsNegative (double value, int decimals)
{
    return fixedDecimals (value, decimals).startsWithChar ('-');
}

bool hasLetters (const juce::String& text)
{
    // Counting stops at the first non-letter: "Auto 2" has four letters and passes, "Off" has
    // three and fails, and "AUTO" fails the capitals test.
    int letters = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (! std::iswalpha ((wint_t) *p))
            break;

        ++letters;
    }

    return letters >= 4 && text != text.toUpperCase();
}
