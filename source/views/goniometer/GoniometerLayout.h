#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

/** Where the goniometer puts its scope and its correlation bar inside a view of a given
    size: the bar (at most 58 wide) at the right edge, the scope 14 pixels to its left
    when the view is wide enough. */
struct GoniometerLayout
{
    juce::Rectangle<float> scope, correlation;

    static GoniometerLayout forSize (float width, float height) noexcept
    {
        const float a = std::max (width - 20.0f, 0.0f);
        const float b = std::max (height - 24.0f, 0.0f);
        const float barW = std::min (a, 58.0f);
        const float barX = a + 10.0f - barW;
        const float scopeW = std::max (a - barW - 28.0f, 0.0f);
        const float scopeH = std::max (b - 12.0f, 0.0f);

        return { { 24.0f, 18.0f, scopeW, scopeH }, { barX, 12.0f, barW, b } };
    }

    /** The persistence image's size: the scope's whole pixels, at least 1 x 1. */
    int imageWidth() const noexcept   { return std::max ((int) scope.getWidth(), 1); }
    int imageHeight() const noexcept  { return std::max ((int) scope.getHeight(), 1); }
};
