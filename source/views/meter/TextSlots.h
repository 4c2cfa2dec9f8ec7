#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The laid-out glyphs of the texts a component draws on every paint, one slot per text
    in drawing order, each kept while its text, font and box stay the same.

    A paint that draws the same texts at the same places as the last one lays nothing
    out and looks nothing up; a changed text is laid out again in its own slot only.
    The layout is the one the framework's drawText makes (one curtailed line, justified
    in the box, no ellipsis), so the glyphs land exactly where drawText puts them. */
class TextSlots
{
public:
    explicit TextSlots (int numSlots) : slots ((size_t) numSlots) {}

    /** Starts a paint: the next draw uses the first slot. */
    void begin() noexcept { next = 0; }

    /** Draws a text in the context's current colour, like Graphics::drawText. */
    void draw (juce::Graphics& g, const juce::String& text, const juce::Font& font,
               juce::Rectangle<float> area, juce::Justification justification);

private:
    struct Slot
    {
        juce::String text;
        juce::Font font;
        juce::Rectangle<float> area;
        juce::Justification justification { 0 };
        juce::GlyphArrangement glyphs;
        bool valid = false;
    };

    std::vector<Slot> slots;
    size_t next = 0;
};
