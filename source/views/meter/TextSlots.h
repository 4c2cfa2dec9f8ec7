#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The laid-out glyphs of the texts a component draws on every paint, one slot per text
    in drawing order, each kept while its text, font and box stay the same.

    A paint that draws the same texts at the same places as the last one lays nothing
    out and looks nothing up; a changed text is laid out again in its own slot only.
    The layout is the one the framework's drawText makes (one curtailed line, justified
    in the box, no ellipsis), so the glyphs land exactly where drawText puts them.

    A text drawn alike on three paints running is kept as a picture and copied from then
    on, which costs less than drawing its glyphs one by one (a number that changes on
    most frames is not worth a picture). The picture holds the very
    pixels the glyphs blend onto what lies below: where glyphs overlap, their pixels go
    into layers copied in glyph order, so each pixel is blended as often and in the same
    order as the glyphs blend it. It is made only in the framework's software renderer at
    whole-pixel scaling, whose translation is taken to be whole pixels (as a component's
    is), and only for glyphs whose pixels cannot change with a move by whole pixels. */
class TextSlots
{
public:
    explicit TextSlots (int numSlots) : slots ((size_t) numSlots) {}

    /** Starts a paint: the next draw uses the first slot. */
    void begin() noexcept { next = 0; }

    /** Draws a text in a colour, like Graphics::drawText; leaves the colour set in the context. */
    void draw (juce::Graphics& g, const juce::String& text, const juce::Font& font,
               juce::Rectangle<float> area, juce::Justification justification, juce::Colour colour);

    /** True when a glyph at this position falls on the same pixels, moved by whole pixels,
        wherever it is drawn: the framework rounds it to its pixel grid at its final place. */
    static bool movesByWholePixels (float x, float y) noexcept;

private:
    /** Pixels of the glyphs at the k-th glyph that touches them, k = the layer's index. */
    struct Layer
    {
        juce::Image image;
        juce::Point<int> topLeft;
    };

    struct Slot
    {
        juce::String text;
        juce::Font font;
        juce::Rectangle<float> area;
        juce::Justification justification { 0 };
        juce::Colour colour;
        juce::GlyphArrangement glyphs;
        bool valid = false;

        int paintsAlike = 0;           // paints running that drew this text alike
        bool pictureMade = false;      // layers hold the text (or it cannot have a picture)
        std::vector<Layer> layers;     // empty with pictureMade: drawn as glyphs
    };

    static constexpr int paintsBeforePicture = 3;

    static void makePicture (Slot& slot);

    std::vector<Slot> slots;
    size_t next = 0;
};
