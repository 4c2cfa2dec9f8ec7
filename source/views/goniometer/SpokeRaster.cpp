/*
 * Renders each spoke once into a scratch mask and keeps its covered pixels as a sorted list, so
 * drawing a shorter spoke means walking only the front of that list. prepare has to run first,
 * with the size of the image that draw will get, since draw does nothing on a mismatch. bounds
 * uses the same geometry without reading the kept pixels.
 */
#include "views/goniometer/SpokeRaster.h"

#include <algorithm>
#include <cmath>

juce::Point<float> SpokeRaster::direction (int spoke, int numSpokes) noexcept
{
    constexpr float pi = 3.14159265358979323846f;
    const float a = (float) spoke * 2.0f * pi / (float) numSpokes - pi;
    return { std::sin (a), std::cos (a) };
}

void SpokeRaster::prepare (int imageWidth, int imageHeight, juce::Point<float> newCentre, float maxLength, int numSpokes)
{
    if (imageWidth == width && imageHeight == height && newCentre == centre && maxLength == fullLength && numSpokes == spokes)
        return;

    width = imageWidth;
    height = imageHeight;
    centre = newCentre;
    fullLength = maxLength;
    spokes = numSpokes;

    pixels.clear();
    // One entry more than there are spokes, so draw can read spoke + 1 for the last one; the zeros
    // leave every range empty when the size check below returns early.
    firstPixel.assign ((size_t) numSpokes + 1, 0);

    if (width <= 0 || height <= 0)
        return;

    juce::Image tile (juce::Image::SingleChannel, width, height, true, juce::SoftwareImageType());

    for (int b = 0; b < numSpokes; ++b)
    {
        firstPixel[(size_t) b] = (int) pixels.size();

        const auto d = direction (b, numSpokes);
        // Image y grows downwards, so the upward part of the direction is subtracted.
        const juce::Point<float> tip (centre.x + d.x * maxLength, centre.y - d.y * maxLength);
        const auto area = juce::Rectangle<float> (centre, tip).expanded (2.0f).getSmallestIntegerContainer()
                              .getIntersection (tile.getBounds());
        if (area.isEmpty() || maxLength <= 0.0f)
            continue;

        // One tile serves all spokes, so the area is wiped first; otherwise coverage left by an
        // earlier spoke would be collected as this one's.
        tile.clear (area);
        {
            juce::Graphics g (tile);
            g.setColour (juce::Colours::white);
            g.drawLine (centre.x, centre.y, tip.x, tip.y, 1.0f);
        }

        const juce::Image::BitmapData data (tile, juce::Image::BitmapData::readOnly);
        const auto start = pixels.size();

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (const auto level = *data.getPixelPointer (x, y))
                {
                    // Projects the pixel's centre onto the spoke's direction; pixels behind the
                    // centre come out negative and so sort first.
                    const float along = ((float) x + 0.5f - centre.x) * d.x - ((float) y + 0.5f - centre.y) * d.y;
                    pixels.push_back ({ x, y, along, level });
                }

        // draw stops at the first pixel at or past its limit, which works only while the distances
        // rise within a spoke.
        std::stable_sort (pixels.begin() + (std::ptrdiff_t) start, pixels.end(),
                          [] (const Pixel& p, const Pixel& q) { return p.along < q.along; });
    }

    firstPixel[(size_t) numSpokes] = (int) pixels.size();
}

void SpokeRaster::draw (juce::Image::BitmapData& image, int spoke, float length, juce::PixelARGB colour) const noexcept
{
    if (spoke < 0 || spoke >= spokes || ! (length > 0.0f) || image.width != width || image.height != height)
        return;

    const int end = firstPixel[(size_t) spoke + 1];
    // The half pixel is the reach from a pixel's centre to its edge. For length 10 the limit is
    // 10.5: a pixel at 9.5 keeps its full coverage, one at 10.2 keeps about 0.3 of it, and one at
    // 10.5 ends the loop.
    const float limit = length + 0.5f;

    for (int i = firstPixel[(size_t) spoke]; i < end; ++i)
    {
        const auto& p = pixels[(size_t) i];
        if (p.along >= limit)
            break;

        int level = p.level;
        const float inside = limit - p.along;   // 0..1 near the tip, more before it
        if (inside < 1.0f)
            level = (int) ((float) level * inside + 0.5f);

        auto* pixel = reinterpret_cast<juce::PixelARGB*> (image.getPixelPointer (p.x, p.y));
        if (level >= 255)
            pixel->blend (colour);
        else if (level > 0)
            pixel->blend (colour, (juce::uint32) level);
    }
}

juce::Rectangle<int> SpokeRaster::bounds (int spoke, float length) const noexcept
{
    if (spoke < 0 || spoke >= spokes)
        return {};

    const auto d = direction (spoke, spokes);
    const float l = std::min (length, fullLength);
    const juce::Point<float> tip (centre.x + d.x * l, centre.y - d.y * l);
    return juce::Rectangle<float> (centre, tip).expanded (2.0f).getSmallestIntegerContainer()
               .getIntersection ({ 0, 0, width, height });
}
