/*
 * Blends dots into image memory without a graphics context. setDiameter picks the shape and, for
 * circles, has buildMasks render the coverage tables; draw then rejects unusable positions and
 * goes to drawSquare, which computes its coverage, or drawCircle, which looks it up. The diameter
 * must be set before drawing, since draw uses whatever shape and masks were chosen last.
 */
#include "views/goniometer/DotRaster.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Level 0 leaves the pixel untouched, and 255 takes the plain blend, which needs no scaling of
    // the colour by the coverage.
    inline void blendLevel (juce::PixelARGB& pixel, juce::PixelARGB colour, int level) noexcept
    {
        if (level >= 255)
            pixel.blend (colour);
        else if (level > 0)
            pixel.blend (colour, (juce::uint32) level);
    }

    inline void blendPixel (juce::Image::BitmapData& image, int x, int y, juce::PixelARGB colour, int level) noexcept
    {
        blendLevel (*reinterpret_cast<juce::PixelARGB*> (image.getPixelPointer (x, y)), colour, level);
    }

    inline bool inside (const juce::Image::BitmapData& image, int x, int y) noexcept
    {
        return x >= 0 && y >= 0 && x < image.width && y < image.height;
    }

    // Keeps positions far outside the image from overflowing the fixed-point arithmetic.
    constexpr float coordinateLimit = 1.0e6f;
}

static_assert (DotRaster::largestDiameter + 2.0f <= 7.0f, "a circle and its rounding fit inside a mask");

DotRaster::DotRaster()
    : masks ((size_t) (subSteps * subSteps * maskSize * maskSize), 0)
{
}

void DotRaster::setDiameter (float newDiameter)
{
    // Written as a negated comparison so that a NaN diameter also falls to the square.
    const bool newSquare = ! (newDiameter > 1.0f);
    const float clamped = newSquare ? 1.0f : std::min (newDiameter, largestDiameter);

    if (newSquare == square && clamped == diameter)
        return;

    square = newSquare;
    diameter = clamped;

    if (! square)
        buildMasks();
}

void DotRaster::buildMasks()
{
    juce::Image tile (juce::Image::SingleChannel, maskSize, maskSize, true, juce::SoftwareImageType());

    // An inverted, empty range that the first lit mask pixel replaces. It ends up spanning all 256
    // masks, so drawCircle may visit zero levels in some of them but misses no lit one.
    firstRow = firstColumn = maskSize;
    lastRow = lastColumn = -1;

    for (int oy = 0; oy < subSteps; ++oy)
        for (int ox = 0; ox < subSteps; ++ox)
        {
            tile.clear (tile.getBounds());
            {
                juce::Graphics g (tile);
                g.setColour (juce::Colours::white);
                // The centre runs from 3 to 3.94, so the largest circle, of radius 2, covers 1 to
                // 5.94 and stays inside the 7 pixel mask.
                const float cx = (float) maskOrigin + (float) ox / (float) subSteps;
                const float cy = (float) maskOrigin + (float) oy / (float) subSteps;
                g.fillEllipse (cx - diameter * 0.5f, cy - diameter * 0.5f, diameter, diameter);
            }

            const juce::Image::BitmapData data (tile, juce::Image::BitmapData::readOnly);
            auto* mask = masks.data() + (size_t) ((oy * subSteps + ox) * maskSize * maskSize);

            for (int j = 0; j < maskSize; ++j)
                for (int i = 0; i < maskSize; ++i)
                {
                    const auto level = *data.getPixelPointer (i, j);
                    mask[j * maskSize + i] = level;

                    if (level != 0)
                    {
                        firstRow = std::min (firstRow, j);
                        lastRow = std::max (lastRow, j);
                        firstColumn = std::min (firstColumn, i);
                        lastColumn = std::max (lastColumn, i);
                    }
                }
        }
}

void DotRaster::draw (juce::Image::BitmapData& image, float x, float y, juce::PixelARGB colour) const noexcept
{
    if (! (std::abs (x) < coordinateLimit && std::abs (y) < coordinateLimit))   // also NaN
        return;

    if (square)
        drawSquare (image, x, y, colour);
    else
        drawCircle (image, x, y, colour);
}

void DotRaster::drawSquare (juce::Image::BitmapData& image, float x, float y, juce::PixelARGB colour) const noexcept
{
    // The renderer's float-rectangle rule: edges at 1/256 pixel, partial edge columns and
    // rows weighted by their covered fraction, corners by the product of the two.
    const int left = juce::roundToInt (256.0f * x);
    const int top = juce::roundToInt (256.0f * y);
    // The shift rounds down and the mask keeps the remainder positive, also left of the image: x =
    // -0.25 gives left -64, px -1 and fx 192, so column 0 gets the larger share.
    const int px = left >> 8, py = top >> 8;
    const int fx = left & 255, fy = top & 255;

    // At x = 10.25, fx is 64, so column 10 weighs 191 and column 11 weighs 64.
    const int wx0 = fx == 0 ? 255 : 255 - fx;
    const int wy0 = fy == 0 ? 255 : 255 - fy;
    auto level = [] (int wx, int wy) { return wx == 255 ? wy : (wy == 255 ? wx : (wx * wy) >> 8); };

    if (px >= 0 && py >= 0 && px + 1 < image.width && py + 1 < image.height)
    {
        // Inside with a pixel to spare: no checks per pixel.
        auto* row = image.getLinePointer (py) + px * image.pixelStride;
        auto* p00 = reinterpret_cast<juce::PixelARGB*> (row);
        auto* p01 = reinterpret_cast<juce::PixelARGB*> (row + image.lineStride);

        blendLevel (*p00, colour, level (wx0, wy0));

        if (fx != 0)
            blendLevel (p00[1], colour, level (fx, wy0));

        if (fy != 0)
        {
            blendLevel (*p01, colour, level (wx0, fy));
            if (fx != 0)
                blendLevel (p01[1], colour, level (fx, fy));
        }
        return;
    }

    // Near an edge each of the up to four pixels is tested on its own; a zero weight marks a
    // column or row that an aligned dot doesn't reach.
    const int columnLevels[2] = { wx0, fx };
    const int rowLevels[2] = { wy0, fy };

    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i)
            if (columnLevels[i] != 0 && rowLevels[j] != 0 && inside (image, px + i, py + j))
                blendPixel (image, px + i, py + j, colour, level (columnLevels[i], rowLevels[j]));
}

void DotRaster::drawCircle (juce::Image::BitmapData& image, float x, float y, juce::PixelARGB colour) const noexcept
{
    const int qx = juce::roundToInt (x * (float) subSteps);
    const int qy = juce::roundToInt (y * (float) subSteps);
    // x = 10.3 rounds to 165 sixteenths: pixel 10, offset 5. The mask then starts at column 7, so
    // that its column 3 lies on pixel 10.
    const int px = (qx >> 4) - maskOrigin, py = (qy >> 4) - maskOrigin;   // subSteps == 16
    const auto* mask = masks.data() + (size_t) (((qy & 15) * subSteps + (qx & 15)) * maskSize * maskSize);

    // Clips the masks' lit range to the image; for a dot wholly outside the range is empty and the
    // loops do nothing.
    const int j0 = std::max (firstRow, -py), j1 = std::min (lastRow, image.height - 1 - py);
    const int i0 = std::max (firstColumn, -px), i1 = std::min (lastColumn, image.width - 1 - px);

    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i)
            blendPixel (image, px + i, py + j, colour, mask[j * maskSize + i]);
}
