/*
 * Works out the level colours once, at construction, so that a point costs a table lookup.
 */
#include "views/goniometer/TraceColourTable.h"

#include "look/Palette.h"
#include "look/panels/ColourMaps.h"

TraceColourTable::TraceColourTable (float alphaToUse)
    : alpha (alphaToUse)
{
    // Dividing by 1023 puts level 1 exactly on the last entry, as the rounding in mapped()
    // expects.
    for (int i = 0; i < steps; ++i)
        table[(size_t) i] = mapColour ((float) i / (float) (steps - 1), alpha).getPixelARGB();
}

juce::Colour TraceColourTable::flatColour() const noexcept
{
    return Palette::flat().withAlpha (alpha);
}

juce::Colour TraceColourTable::mapColour (float level, float alphaToUse) noexcept
{
    return classicMapColour (0.32f + 0.68f * level, alphaToUse);
}

juce::Colour TraceColourTable::clipColour() noexcept
{
    return Palette::bad;
}
