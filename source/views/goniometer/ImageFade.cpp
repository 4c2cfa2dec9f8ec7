/*
 * Dims the lit pixels in one part of an image and, in the same pass, measures where the surviving
 * ones lie, so a caller can hand the returned rectangle back as the next area and scan less.
 * Pixels lit outside the area are neither dimmed nor reported.
 */
#include "views/goniometer/ImageFade.h"

#include <algorithm>

juce::Rectangle<int> fadeImage (juce::Image& image, float amount, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds());

    if (area.isEmpty() || image.getFormat() != juce::Image::ARGB)
        return {};

    // The level PixelARGB::multiplyAlpha (float) uses, worked out once instead of per pixel.
    const int level = (int) (amount * 255.0f);

    const juce::Image::BitmapData data (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                        juce::Image::BitmapData::readWrite);
    // Inverted start values: the first surviving pixel sets all four edges, and right stays -1
    // when none survives.
    int left = data.width, right = -1, top = data.height, bottom = -1;

    for (int y = 0; y < data.height; ++y)
    {
        auto* row = reinterpret_cast<juce::PixelARGB*> (data.getLinePointer (y));
        int first = data.width, last = -1;

        for (int x = 0; x < data.width; ++x)
        {
            auto& pixel = row[x];
            if (pixel.getNativeARGB() == 0)
                continue;

            pixel.multiplyAlpha (level);

            if (pixel.getNativeARGB() != 0)
            {
                first = std::min (first, x);
                last = x;
            }
        }

        if (last >= 0)
        {
            left = std::min (left, first);
            right = std::max (right, last);
            top = std::min (top, y);
            bottom = y;
        }
    }

    if (right < 0)
        return {};

    // The edges count from the area's corner, so its position is added; columns 3 to 5 give a
    // width of 5 - 3 + 1 = 3.
    return juce::Rectangle<int> (left, top, right - left + 1, bottom - top + 1) + area.getPosition();
}
