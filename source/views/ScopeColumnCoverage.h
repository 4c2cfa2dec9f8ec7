#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>

/** The vertical bar of one column of the scrolling image, in image rows. */
struct ScopeColumnSpan
{
    float top = 0.0f, bottom = 0.0f;
};

/** The bar from a column's smallest to its largest value (no samples, minimum above
    maximum, reads as 0 to 0). Mirrored, the bar runs from -a to +a with a the larger
    magnitude; otherwise it is stretched to reach the zero line. Values are held to -1..1
    and mapped to rows as centre - value x scale. */
inline ScopeColumnSpan scopeColumnSpan (float minimum, float maximum, bool mirror, float centre, float scale) noexcept
{
    if (minimum > maximum)
        minimum = maximum = 0.0f;

    if (mirror)
    {
        const float a = std::max (std::abs (maximum), std::abs (minimum));
        maximum = a;
        minimum = -a;
    }
    else
    {
        maximum = std::max (maximum, 0.0f);
        minimum = std::min (minimum, 0.0f);
    }

    return { centre - std::clamp (maximum, -1.0f, 1.0f) * scale,
             centre - std::clamp (minimum, -1.0f, 1.0f) * scale };
}

/** The part of row r (from r to r + 1) that the bar from top to bottom covers, 0..1. */
inline float scopeRowCoverage (int row, float top, float bottom) noexcept
{
    const float r = (float) row;

    if (r + 1.0f <= top || r >= bottom)
        return 0.0f;

    return std::clamp (std::min (bottom, r + 1.0f) - std::max (top, r), 0.0f, 1.0f);
}

/** A premultiplied pixel of the colour at a coverage: transparent black blended towards
    the colour by the coverage, as the framework's colour interpolation does it. */
inline juce::PixelARGB scopeCoveredPixel (juce::PixelARGB colour, float coverage) noexcept
{
    if (coverage <= 0.0f)
        return juce::PixelARGB (0, 0, 0, 0);

    if (coverage >= 1.0f)
        return colour;

    juce::PixelARGB p (0, 0, 0, 0);
    p.tween (colour, (juce::uint32) juce::roundToInt (coverage * 255.0f));
    return p;
}

/** Rewrites every row of one image column: the rows the bar misses become transparent,
    the rows inside it the colour, the two edge rows the colour at their coverage.
    firstPixel points at row 0 of the column; colour is premultiplied. */
inline void writeScopeColumn (juce::uint8* firstPixel, int lineStride, int height,
                              ScopeColumnSpan span, juce::PixelARGB colour) noexcept
{
    if (height <= 0)
        return;

    // Rows r with r + 1 > top and r < bottom are touched: floor (top) .. ceil (bottom) - 1.
    const int firstRow = (int) std::clamp (std::floor (span.top), 0.0f, (float) height);
    const int endRow = (int) std::clamp (std::ceil (span.bottom), (float) firstRow, (float) height);

    const juce::PixelARGB clear (0, 0, 0, 0);
    auto* pixel = firstPixel;
    int r = 0;

    for (; r < firstRow; ++r, pixel += lineStride)
        *reinterpret_cast<juce::PixelARGB*> (pixel) = clear;

    for (; r < endRow; ++r, pixel += lineStride)
    {
        const bool edge = (r == firstRow || r == endRow - 1);
        *reinterpret_cast<juce::PixelARGB*> (pixel) = edge ? scopeCoveredPixel (colour, scopeRowCoverage (r, span.top, span.bottom))
                                                           : colour;
    }

    for (; r < height; ++r, pixel += lineStride)
        *reinterpret_cast<juce::PixelARGB*> (pixel) = clear;
}
