#pragma once

#include <juce_graphics/juce_graphics.h>

/** A line with one point per pixel column, stroked column by column.

    Point i lies on the left edge of column i (x0 + i). Between two drawn points the line
    runs straight; within each column it covers the rows from the lower to the higher of
    its two ends, widened by the half width above and below, and the framework's
    rectangle fill gives the partly covered end rows their share. For a line this dense
    that is the picture a stroked path gives (a flat stretch is the stroke's width high,
    a steep one covers its column from end to end), at a small part of the cost: a path
    stroke of a jagged line of a thousand points builds and scans an outline around every
    turn. The line ends at its last point, as a butt end would. */
struct ColumnSpan
{
    float top = 0.0f;
    float bottom = 0.0f;
};

/** The rows one column covers when the line enters it at y0 and leaves it at y1. */
inline ColumnSpan columnStrokeSpan (float y0, float y1, float halfWidth) noexcept
{
    return { juce::jmin (y0, y1) - halfWidth, juce::jmax (y0, y1) + halfWidth };
}

/** Fills the stroke of count points in the current colour; a point whose y is not a
    finite number is left out, and its neighbours are joined straight across it. */
void fillColumnStroke (juce::Graphics& g, float x0, const float* ys, int count, float halfWidth);
