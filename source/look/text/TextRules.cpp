#include "look/text/TextRules.h"

#include <cwctype>

juce::String withMinusSign (juce::String text)
{
    if (! text.containsChar ('-'))
        return text;

    return text.replace ("-", juce::String::charToString ((juce::juce_wchar) 0x2212));
}

bool hasLetters (const juce::String& text)
{
    int letters = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        if (! std::iswalpha ((wint_t) *p))
            break;

        ++letters;
    }

    return letters >= 4 && text != text.toUpperCase();
}
