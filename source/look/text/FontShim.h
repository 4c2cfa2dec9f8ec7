#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

/** The one place that knows how this framework build sizes and measures fonts.

    A font's size everywhere else is its point height: the size of the typeface's
    em square in pixels, so that a 12 pt font draws its glyphs 12/unitsPerEm
    pixels per font unit whatever the typeface's ascent and descent. The framework
    sizes a font by its plain height instead, the distance from the typeface's
    ascender to its descender; this class turns one into the other with each
    typeface's own metrics, read from the font file when the typeface is made.

    Tracking is extra space after every character as a fraction of the plain
    height, which is what the framework's extra kerning factor means. */
class FontShim
{
public:
    /** Makes a typeface from a whole TrueType/OpenType file held in memory and
        records the metrics that map its point height onto the plain height.
        The data is copied. */
    static juce::Typeface::Ptr createTypeface (const void* fontData, size_t numBytes);

    /** A font of the typeface at a point height, with tracking as the kerning factor. */
    static juce::Font fontFor (const juce::Typeface::Ptr& typeface, float pointHeight, float tracking);

    /** The point height of a font made by fontFor (or of any font, by the
        framework's own mapping when its typeface was not made here). */
    static float pointHeightOf (const juce::Font& font);

    /** The framework's default typeface at a plain height, regular or bold. */
    static juce::Font defaultFont (float plainHeight, bool bold = false);

    /** The width of a line of text as the glyph layout places it, whitespace included. */
    static float textWidth (const juce::Font& font, const juce::String& text);

    /** Plain height per point of a font file's metrics (ascender minus descender
        over units per em, as the font's horizontal header gives them), or 0 when
        the data holds no usable tables. */
    static float plainHeightPerPoint (const void* fontData, size_t numBytes) noexcept;

private:
    static float plainHeightPerPointOf (const juce::Typeface* typeface);
};
