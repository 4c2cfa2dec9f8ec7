/*
 * Fills the table once at construction, entry i holding the premultiplied colour of level i /
 * 1023, so that levels 0 and 1 both have exact entries.
 */
#include "TraceColourTable.h"

#include "ColourMaps.h"
#include "Palette.h"

TraceColourTable::TraceColourTable()
{
    for (int i = 0; i < steps; ++i)
        table[(size_t) i] = mapColour ((float) i / (float) (steps - 1)).getPixelARGB();
}

juce::Colour TraceColourTable::mapColour (float level) noexcept
{
    return classicMapColour (0.32f + 0.68f * level, 0.85f);
}

juce::Colour TraceColourTable::flatColour() noexcept
{
    return Palette::flat().withAlpha (0.85f);
}

juce::Colour TraceColourTable::clipColour() noexcept
{
    return Palette::bad;
}
