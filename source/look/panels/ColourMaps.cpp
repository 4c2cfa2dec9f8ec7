/*
 * Turns a position from 0 to 1 into a colour, either along a table of stops or through the
 * spectral blend. colourMapColour picks a table by index and hands over to interpolateColourStops,
 * which mixes the two stops around the position; Mono computes its grey directly. spectralColour
 * goes its own way and mixes in hue, saturation and lightness. Inputs pass through clamp01 on each
 * path, so out-of-range values and NaN still give a defined colour.
 */
#include "look/panels/ColourMaps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace
{
    // A map's stops, at most six. The tables are function-local statics: built on
    // the first call that needs them (the language makes that safe against a
    // race) and kept until the process ends.
    struct StopTable
    {
        std::array<juce::Colour, 6> colours;
        std::array<float, 6> positions {};
        // Slots in use. A table of five stops leaves the sixth slot at its default, and passing
        // count along keeps the lookup from reading it.
        int count = 0;

        StopTable (std::initializer_list<std::pair<juce::uint32, float>> stops)
        {
            for (const auto& [argb, position] : stops)
            {
                // Stops beyond the sixth are dropped, so the writes below stay inside both arrays.
                if (count == (int) colours.size())
                    break;

                colours[(size_t) count] = juce::Colour (argb);
                positions[(size_t) count] = position;
                ++count;
            }
        }

        juce::Colour at (float t, float alpha) const
        {
            return interpolateColourStops (colours.data(), positions.data(), count, t, alpha);
        }
    };

    const StopTable& classicStops()
    {
        static const StopTable table { { 0xFF040507u, 0.0f }, { 0xFF25103Au, 0.3f }, { 0xFFA63BE0u, 0.55f },
                                       { 0xFFDC73F2u, 0.75f }, { 0xFFF2BEF9u, 0.9f }, { 0xFFFFFFFFu, 1.0f } };
        return table;
    }

    const StopTable& magmaStops()
    {
        static const StopTable table { { 0xFF000004u, 0.0f }, { 0xFF3B0F70u, 0.25f }, { 0xFF8C2981u, 0.5f },
                                       { 0xFFDE4968u, 0.72f }, { 0xFFFE9F6Du, 0.9f }, { 0xFFFCFDBFu, 1.0f } };
        return table;
    }

    const StopTable& iceStops()
    {
        static const StopTable table { { 0xFF00000Au, 0.0f }, { 0xFF10456Eu, 0.4f }, { 0xFF2F9FD0u, 0.7f },
                                       { 0xFF9FE8EFu, 0.9f }, { 0xFFEAFCFFu, 1.0f } };
        return table;
    }

    const StopTable& fireStops()
    {
        static const StopTable table { { 0xFF000000u, 0.0f }, { 0xFF7A0000u, 0.3f }, { 0xFFE23800u, 0.55f },
                                       { 0xFFFFB400u, 0.8f }, { 0xFFFFF6D8u, 1.0f } };
        return table;
    }

    const StopTable& auroraStops()
    {
        static const StopTable table { { 0xFF001014u, 0.0f }, { 0xFF003B3Au, 0.35f }, { 0xFF10B58Au, 0.62f },
                                       { 0xFF6EE6A0u, 0.85f }, { 0xFFD6A0FFu, 1.0f } };
        return table;
    }

    // Clamps to 0..1; a NaN (say, from a level computed over silence) counts as 0.
    float clamp01 (float v) noexcept
    {
        // The order of the tests matters: a NaN fails the comparison and falls to 0, whereas
        // std::min (v, 1.0f) on its own would return the NaN.
        return v > 0.0f ? std::min (v, 1.0f) : 0.0f;
    }

    // The spectral stops never change and hold no framework objects: plain constants.
    constexpr juce::uint32 spectralArgb[] { 0xFFFF9F43u, 0xFF2AD6C6u, 0xFF54D6FFu, 0xFFA98BFFu, 0xFFDC73F2u };
    constexpr float spectralPositions[] { 0.0f, 0.42f, 0.58f, 0.8f, 1.0f };
}

juce::Colour interpolateColourStops (const juce::Colour* colours, const float* positions, int count,
                                     float t, float alpha)
{
    const auto a = clamp01 (alpha);

    if (colours == nullptr || positions == nullptr || count <= 0)
        return juce::Colours::black.withAlpha (a);

    const auto x = clamp01 (t);

    // After this return x lies above the first position, so the fraction in the loop cannot be
    // negative.
    if (x <= positions[0])
        return colours[0].withAlpha (a);

    for (int i = 1; i < count; ++i)
    {
        // The first stop at or above x closes the segment, which is why the positions must rise.
        // In the Classic table t = 0.65 stops at 0.75, and (0.65 - 0.55) / 0.2 = 0.5 mixes the two
        // violets half and half.
        if (x <= positions[i])
        {
            // The lower bound avoids a division by zero when neighbouring stops are extremely
            // close.
            const auto span = std::max (1.0e-6f, positions[i] - positions[i - 1]);
            return colours[i - 1].interpolatedWith (colours[i], (x - positions[i - 1]) / span).withAlpha (a);
        }
    }

    // Reached when x lies beyond the last position, which includes a single stop placed below x.
    return colours[count - 1].withAlpha (a);
}

juce::Colour classicMapColour (float t, float alpha)
{
    return classicStops().at (t, alpha);
}

juce::Colour colourMapColour (float t, int map, float alpha)
{
    switch (map)
    {
        case colourMapMagma:  return magmaStops().at (t, alpha);
        case colourMapIce:    return iceStops().at (t, alpha);
        case colourMapFire:   return fireStops().at (t, alpha);
        case colourMapAurora: return auroraStops().at (t, alpha);

        case colourMapMono:
        {
            // Clamping before the cast keeps the level within a byte: t = 0.2 gives 51, and t = 3
            // gives 255 instead of wrapping.
            const auto level = (juce::uint8) juce::roundToInt (clamp01 (t) * 255.0f);
            return juce::Colour (level, level, level).withAlpha (clamp01 (alpha));
        }

        case colourMapClassic:
        default:
            return classicMapColour (t, alpha);
    }
}

juce::Colour spectralColour (float t, float alpha)
{
    const auto x = clamp01 (t);

    // The segment is the number of inner stops strictly below x.
    int k = 0;
    // Only the inner stops are tested, so k stays within 0..3 and k + 1 is a valid index even at x
    // = 1. At x = 0.5 only 0.42 lies below, so k = 1 and f = 0.08 / 0.16 = 0.5.
    for (int i = 1; i <= 3; ++i)
        if (spectralPositions[i] < x)
            k = i;

    const auto f = (x - spectralPositions[k]) / (spectralPositions[k + 1] - spectralPositions[k]);

    float h0, s0, l0, h1, s1, l1;
    juce::Colour (spectralArgb[k]).getHSL (h0, s0, l0);
    juce::Colour (spectralArgb[k + 1]).getHSL (h1, s1, l1);

    // Hue as a plain number: no wrapping round the colour circle.
    return juce::Colour::fromHSL (h0 + (h1 - h0) * f, s0 + (s1 - s0) * f, l0 + (l1 - l0) * f, clamp01 (alpha));
}
