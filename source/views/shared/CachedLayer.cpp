#include "views/shared/CachedLayer.h"

void CachedLayer::blit (juce::Graphics& g, juce::Point<float> topLeft, float scale) const
{
    const bool wholePixels = topLeft.x == std::round (topLeft.x) && topLeft.y == std::round (topLeft.y);
    if (scale == 1.0f && wholePixels)
        g.drawImageAt (image, (int) topLeft.x, (int) topLeft.y);
    else
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale).translated (topLeft));
}
