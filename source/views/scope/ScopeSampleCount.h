#pragma once

#include <algorithm>

/** How many samples the oscilloscope shows, and how it shows them. */

/** The fewest and the most samples in the oscilloscope's time span. */
constexpr int scopeMinimumSamples = 128;
constexpr int scopeMaximumSamples = 520192;

/** Samples in the time span: scopeMs x rate / 1000 / zoom in double (the zoom not limited),
    truncated and held to 128..520192. A span that is not a number reads as the fewest. */
inline int scopeSampleCount (double scopeMs, double zoom, double sampleRate) noexcept
{
    const double n = scopeMs * sampleRate / 1000.0 / zoom;

    if (! (n >= (double) scopeMinimumSamples))
        return scopeMinimumSamples;

    if (n > (double) scopeMaximumSamples)
        return scopeMaximumSamples;

    return (int) n;
}

/** The time span in milliseconds that the time labels show: scopeMs / max(zoom, 0.01). */
inline float scopeTimeSpanMs (float scopeMs, float zoom) noexcept
{
    return scopeMs / std::max (zoom, 0.01f);
}

/** True when the view scrolls its column image rather than drawing the triggered trace:
    always in free run, otherwise once the span holds more than two samples per pixel of
    the component's width. */
inline bool scopeScrolls (int sampleCount, int componentWidth, bool freeRun) noexcept
{
    return freeRun || sampleCount > 2 * std::max (componentWidth, 1);
}
