#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

/** Draws the goniometer's small dots straight into an ARGB image's pixels, with the
    coverage the framework's renderer gives the same shapes, blended the way it blends a
    solid colour:

    - a diameter of 1 or less: a 1 x 1 square with its top-left corner at the point,
      anti-aliased over up to four pixels at the renderer's 1/256 pixel precision;
    - above 1: a filled circle of that diameter centred on the point (at most 4, the
      largest dot size offered). Its coverage comes from masks that the renderer itself
      drew for 16 x 16 sub-pixel offsets, so the circle's position is rounded to 1/16 of
      a pixel.

    Pixels outside the image, and points that are NaN or infinite, are never written.
    Building the masks for a new diameter draws 256 tiny circles; drawing a dot allocates
    nothing. */
class DotRaster
{
public:
    DotRaster();

    /** Chooses the dot shape; the circle masks are rebuilt only when the diameter changes. */
    void setDiameter (float diameter);

    /** Blends one dot of the premultiplied colour at (x, y) in image pixels. */
    void draw (juce::Image::BitmapData& image, float x, float y, juce::PixelARGB colour) const noexcept;

    static constexpr float largestDiameter = 4.0f;

private:
    void drawSquare (juce::Image::BitmapData& image, float x, float y, juce::PixelARGB colour) const noexcept;
    void drawCircle (juce::Image::BitmapData& image, float x, float y, juce::PixelARGB colour) const noexcept;
    void buildMasks();

    static constexpr int subSteps = 16;      // sub-pixel positions per axis (the code shifts by 4)
    static constexpr int maskSize = 7;       // pixels per mask side
    static constexpr int maskOrigin = 3;     // the mask pixel that holds a dot's centre

    float diameter = 0.0f;
    bool square = true;
    std::vector<uint8_t> masks;              // subSteps^2 masks of maskSize^2 coverage levels
    int firstRow = 0, lastRow = -1, firstColumn = 0, lastColumn = -1;   // non-zero part of all masks
};
