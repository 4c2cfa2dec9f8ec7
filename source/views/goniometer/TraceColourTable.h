#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The premultiplied colours of the goniometer's points and spokes at one alpha, looked up
    instead of worked out per point: the Classic map at 0.32 + 0.68 v for a level v in
    0..1, in 1024 steps (a level is rounded to the nearest step), the flat colour, and the
    clip colour, which is always opaque. */
class TraceColourTable
{
public:
    explicit TraceColourTable (float alpha);

    static constexpr int steps = 1024;

    /** The map colour for a level 0..1 (values outside are clamped, NaN gives 0). */
    juce::PixelARGB mapped (float level) const noexcept
    {
        const float t = level > 0.0f ? (level < 1.0f ? level : 1.0f) : 0.0f;
        return table[(size_t) (int) (t * (float) (steps - 1) + 0.5f)];
    }

    /** The flat colour at the table's alpha, as it is now (the flat colour can change). */
    juce::Colour flatColour() const noexcept;

    static juce::Colour mapColour (float level, float alpha) noexcept;
    static juce::Colour clipColour() noexcept;

private:
    float alpha;
    std::array<juce::PixelARGB, steps> table;
};
