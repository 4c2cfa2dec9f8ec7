#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The premultiplied colours of the goniometer's trace points, looked up instead of
    worked out per point: the Classic map at 0.32 + 0.68 v and alpha 0.85 for a level v
    in 0..1, in 1024 steps (a level is rounded to the nearest step), the flat colour at
    alpha 0.85, and the clip colour, opaque. */
class TraceColourTable
{
public:
    TraceColourTable();

    static constexpr int steps = 1024;

    /** The map colour for a level 0..1 (values outside are clamped, NaN gives 0). */
    juce::PixelARGB mapped (float level) const noexcept
    {
        const float t = level > 0.0f ? (level < 1.0f ? level : 1.0f) : 0.0f;
        return table[(size_t) (int) (t * (float) (steps - 1) + 0.5f)];
    }

    /** The colour of a level under the colour map or, when it is off, the flat colour. */
    static juce::Colour mapColour (float level) noexcept;
    static juce::Colour flatColour() noexcept;
    static juce::Colour clipColour() noexcept;

private:
    std::array<juce::PixelARGB, steps> table;
};
