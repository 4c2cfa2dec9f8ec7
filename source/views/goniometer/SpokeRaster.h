#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

/** Draws the Polar Level spokes straight into an ARGB image's pixels: numSpokes lines
    1 pixel wide from a centre, spoke b at the angle b x 360 / numSpokes - 180 degrees
    (0 straight up, clockwise), each as long as its level asks, at most maxLength.

    Each spoke is drawn once at full length by the framework's renderer when the geometry
    changes, and its pixels are kept with their coverage and their distance from the centre
    along the spoke. Drawing a spoke of some length then blends the kept pixels up to that
    length, and the pixel straddling the tip with its coverage scaled by how much of it
    (measured at its centre, along the spoke) lies inside the length. Along the spoke the
    coverage is the renderer's; only the last pixel or two at the tip can differ from a line
    the renderer would end there. Allocates only in prepare. */
class SpokeRaster
{
public:
    /** Lays the spokes out for an image size, a centre in image pixels and the full length;
        nothing happens when they are already laid out that way. */
    void prepare (int imageWidth, int imageHeight, juce::Point<float> centre, float maxLength, int numSpokes);

    /** Blends spoke b, length pixels long, in the premultiplied colour. */
    void draw (juce::Image::BitmapData& image, int spoke, float length, juce::PixelARGB colour) const noexcept;

    /** The pixels that spoke b can touch at the given length. */
    juce::Rectangle<int> bounds (int spoke, float length) const noexcept;

    /** The direction of spoke b as (sin a, cos a) of its angle a. */
    static juce::Point<float> direction (int spoke, int numSpokes) noexcept;

private:
    struct Pixel
    {
        int x, y;
        float along;   // distance of the pixel's centre from the centre, along the spoke
        uint8_t level;
    };

    std::vector<Pixel> pixels;        // spoke by spoke, each in rising distance
    std::vector<int> firstPixel;      // numSpokes + 1 starts into pixels
    int width = 0, height = 0, spokes = 0;
    juce::Point<float> centre;
    float fullLength = -1.0f;
};
