#pragma once

#include <juce_core/juce_core.h>

/** The small glyphs that icon pills, the headphones mark and the gear button draw. */
enum class IconGlyph : int
{
    prev = 0,
    next = 1,
    mini = 2,
    gear = 3,
    help = 4,
    phones = 5
};

/** The glyph that an icon pill's "glassIcon" text names; any other text gives help. */
inline IconGlyph iconGlyphForName (const juce::String& name)
{
    if (name == "prev")  return IconGlyph::prev;
    if (name == "next")  return IconGlyph::next;
    if (name == "mini")  return IconGlyph::mini;
    if (name == "gear")  return IconGlyph::gear;
    return IconGlyph::help;
}
