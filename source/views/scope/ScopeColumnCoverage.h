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

/** The vertical cut at x through a polyline stroked halfWidth to either side of the line,
    with butt ends and round joins: the rows from top to bottom that the stroke covers on
    the line x. The points are at x = i * xScale, i = 0 .. segments, with y = ys[i];
    stretch[k] is segment k's length over xScale (see traceStretch). Off the stroke the cut
    is empty (top > bottom). The line is a function of x, so at any x only the segments and
    joins within halfWidth reach it, and their cuts join into one run. */
inline ScopeColumnSpan traceCut (const float* ys, const float* stretch, int segments, float xScale,
                                 float x, float halfWidth) noexcept
{
    ScopeColumnSpan cut { 1.0f, 0.0f };

    if (segments < 1 || xScale <= 0.0f || ! (halfWidth > 0.0f))
        return cut;

    const auto include = [&cut] (float top, float bottom)
    {
        if (cut.top > cut.bottom)
            cut = { top, bottom };
        else
            cut = { std::min (cut.top, top), std::max (cut.bottom, bottom) };
    };

    const int k0 = std::clamp ((int) std::floor ((x - halfWidth) / xScale), 0, segments - 1);
    const int k1 = std::clamp ((int) std::floor ((x + halfWidth) / xScale), 0, segments - 1);

    for (int k = k0; k <= k1; ++k)
    {
        // The segment's band: points a + u (b - a) + t n, u in 0..1, |t| <= halfWidth, n the
        // unit normal (-sin, cos). On the line X = x, Y = line (x) + t * length / dx, for the
        // t at which u stays in 0..1.
        const float xa = (float) k * xScale, ya = ys[k], dy = ys[k + 1] - ys[k];
        const float sine = dy / (xScale * stretch[k]);
        const float along = x - xa;
        float tLow = -halfWidth, tHigh = halfWidth;

        if (sine == 0.0f)
        {
            if (along < 0.0f || along > xScale)
                continue;
        }
        else
        {
            // 0 <= (along + t sin) / dx <= 1
            const float t0 = -along / sine, t1 = (xScale - along) / sine;
            tLow = std::max (tLow, std::min (t0, t1));
            tHigh = std::min (tHigh, std::max (t0, t1));
            if (tLow > tHigh)
                continue;
        }

        const float centre = ya + along * dy / xScale;
        include (centre + tLow * stretch[k], centre + tHigh * stretch[k]);
    }

    // Round joins: a disc of the stroke's radius around each inner point near x.
    const int j0 = std::clamp ((int) std::ceil ((x - halfWidth) / xScale), 1, segments);
    const int j1 = std::clamp ((int) std::floor ((x + halfWidth) / xScale), 0, segments - 1);

    for (int j = j0; j <= j1; ++j)
    {
        const float d = x - (float) j * xScale;
        const float reach = std::sqrt (std::max (halfWidth * halfWidth - d * d, 0.0f));
        include (ys[j] - reach, ys[j] + reach);
    }

    return cut;
}

/** A segment's length over its width: how much taller than the stroke's width its band
    is on a vertical line. */
inline float traceStretch (float dy, float xScale) noexcept
{
    return std::sqrt (xScale * xScale + dy * dy) / xScale;
}
