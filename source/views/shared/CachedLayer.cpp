/*
 * Puts the cached picture on its target and finds out, after each rendering, how little work that
 * takes. findVisiblePart scans the finished pixels, so it has to run after the painter; blit then
 * relies on its results for as long as the image is reused.
 */
#include "views/shared/CachedLayer.h"

#include "views/shared/OpaqueImageCopy.h"

#include <algorithm>

void CachedLayer::blit (juce::Graphics& g, juce::Point<float> topLeft, float scale) const
{
    const bool wholePixels = topLeft.x == std::round (topLeft.x) && topLeft.y == std::round (topLeft.y);
    if (scale != 1.0f || ! wholePixels)
    {
        // The image holds scale times the area's pixels each way, so it is shrunk again: at scale
        // 2, 200 image pixels cover 100 units.
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale).translated (topLeft));
        return;
    }

    const int x = (int) topLeft.x, y = (int) topLeft.y;
    if (opaque)
        drawOpaqueImageAt (g, image, x, y);
    else if (! visible.isEmpty())
        g.drawImageAt (image.getClippedImage (visible), x + visible.getX(), y + visible.getY());
}

void CachedLayer::findVisiblePart()
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    int left = pixels.width, right = -1, top = pixels.height, bottom = -1;
    bool allOpaque = true;

    for (int y = 0; y < pixels.height; ++y)
    {
        const auto* row = reinterpret_cast<const juce::PixelARGB*> (pixels.getLinePointer (y));
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto alpha = row[x].getAlpha();
            allOpaque = allOpaque && alpha == 0xff;
            if (alpha != 0)
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
        }
    }

    opaque = allOpaque;
    // The right and bottom edges are exclusive, hence the + 1; right still at -1 means that every
    // pixel was transparent.
    visible = right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
}
