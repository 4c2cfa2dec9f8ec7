#pragma once

#include <juce_graphics/juce_graphics.h>

/** An ARGB picture kept for drawing at 1:1 many times, taken apart so that most of it is
    drawn as a copy rather than a blend: the largest block of rows whose pixels are opaque
    apart from a few at either end is held apart and copied (drawOpaqueImageAt), and the
    rows above and below it and the few pixels at its ends are blended. Drawn at whole pixel positions it gives
    exactly the pixels the original would. */
class OpaqueBandImage
{
public:
    OpaqueBandImage() = default;

    /** Takes the picture apart (an image of another format is kept whole). */
    explicit OpaqueBandImage (const juce::Image& argb);

    void draw (juce::Graphics& g, int x, int y) const;

    int getWidth() const noexcept   { return width; }
    int getHeight() const noexcept  { return height; }

    /** The part held apart as opaque. */
    juce::Rectangle<int> getOpaqueArea() const noexcept { return core; }

    /** The opaque part as an ARGB image (every pixel opaque) covering getOpaqueArea(), or
        an invalid image. */
    const juce::Image& getOpaqueImage() const noexcept  { return pieces[4].image; }

    /** Pixels at either end of a row that may be translucent in the band. */
    static constexpr int maxEdge = 4;

private:
    struct Piece { juce::Image image; juce::Point<int> position; };
    Piece pieces[5];
    juce::Rectangle<int> core;
    int width = 0, height = 0;
};
