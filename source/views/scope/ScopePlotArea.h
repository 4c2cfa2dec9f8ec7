#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

/** Where the oscilloscope draws inside its component. */
struct ScopePlotArea
{
    /** The plot: a 10-pixel margin left and top, 34 pixels on the right for the amplitude
        labels and 24 at the bottom for the time labels. */
    static juce::Rectangle<int> forSize (int width, int height) noexcept
    {
        return { 10, 10,
                 std::max (std::max (width - 10, 0) - 34, 0),
                 std::max (std::max (height - 10, 0) - 24, 0) };
    }

    /** Height of the peak-history strip over a plot of height h: 24 % of it, or 0 when off. */
    static float stripHeight (int plotHeight, bool peakHistoryOn) noexcept
    {
        return peakHistoryOn ? std::min ((float) plotHeight * 0.24f, (float) plotHeight) : 0.0f;
    }

    /** Rows of the scrolling image: the plot's height less the strip's rows, rounded. */
    static int imageHeight (int plotHeight, bool peakHistoryOn) noexcept
    {
        if (! peakHistoryOn)
            return plotHeight;

        return plotHeight - std::min (juce::roundToInt ((float) plotHeight * 0.24f), plotHeight);
    }

    /** The row of the scrolling image's top edge in component pixels. */
    static int imageTop (int plotTop, int plotHeight, bool peakHistoryOn) noexcept
    {
        return plotTop + (int) stripHeight (plotHeight, peakHistoryOn);
    }
};
