#include <gtest/gtest.h>

#include "look/panels/ColourMaps.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

// The colour maps and the spectral colour: every stop, clamping outside 0..1,
// the blend between stops, the alpha, and the fallback for unknown maps.

namespace
{
    struct MapStops
    {
        int map;
        const char* name;
        std::vector<std::pair<float, juce::uint32>> stops;
    };

    const std::vector<MapStops>& allMaps()
    {
        static const std::vector<MapStops> maps {
            { 0, "Classic", { { 0.0f, 0xFF040507u }, { 0.3f, 0xFF25103Au }, { 0.55f, 0xFFA63BE0u },
                              { 0.75f, 0xFFDC73F2u }, { 0.9f, 0xFFF2BEF9u }, { 1.0f, 0xFFFFFFFFu } } },
            { 1, "Magma",   { { 0.0f, 0xFF000004u }, { 0.25f, 0xFF3B0F70u }, { 0.5f, 0xFF8C2981u },
                              { 0.72f, 0xFFDE4968u }, { 0.9f, 0xFFFE9F6Du }, { 1.0f, 0xFFFCFDBFu } } },
            { 2, "Ice",     { { 0.0f, 0xFF00000Au }, { 0.4f, 0xFF10456Eu }, { 0.7f, 0xFF2F9FD0u },
                              { 0.9f, 0xFF9FE8EFu }, { 1.0f, 0xFFEAFCFFu } } },
            { 3, "Fire",    { { 0.0f, 0xFF000000u }, { 0.3f, 0xFF7A0000u }, { 0.55f, 0xFFE23800u },
                              { 0.8f, 0xFFFFB400u }, { 1.0f, 0xFFFFF6D8u } } },
            { 4, "Aurora",  { { 0.0f, 0xFF001014u }, { 0.35f, 0xFF003B3Au }, { 0.62f, 0xFF10B58Au },
                              { 0.85f, 0xFF6EE6A0u }, { 1.0f, 0xFFD6A0FFu } } },
        };
        return maps;
    }

    std::string hex (juce::Colour c)   { return c.toDisplayString (true).toStdString(); }

    // Each channel within tolerance of the expected 0..255 values.
    ::testing::AssertionResult channelsNear (juce::Colour c, int r, int g, int b, int tolerance)
    {
        if (std::abs (c.getRed() - r) <= tolerance && std::abs (c.getGreen() - g) <= tolerance
            && std::abs (c.getBlue() - b) <= tolerance)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << hex (c) << " is not near " << r << ", " << g << ", " << b;
    }
}

TEST (ColourMaps, EveryStopOfEveryMapIsExact)
{
    for (const auto& m : allMaps())
        for (const auto& [t, argb] : m.stops)
            EXPECT_EQ (colourMapColour (t, m.map, 1.0f), juce::Colour (argb)) << m.name << " at " << t;

    // The Classic map is also reachable on its own.
    for (const auto& [t, argb] : allMaps().front().stops)
        EXPECT_EQ (classicMapColour (t, 1.0f), juce::Colour (argb)) << t;
}

TEST (ColourMaps, PositionsOutsideTheRangeClampToTheEnds)
{
    for (const auto& m : allMaps())
    {
        const auto first = juce::Colour (m.stops.front().second), last = juce::Colour (m.stops.back().second);
        for (float t : { -0.5f, -100.0f, -1.0e-7f })
            EXPECT_EQ (colourMapColour (t, m.map, 1.0f), first) << m.name << " at " << t;
        for (float t : { 2.0f, 1.0000001f, 1.0e9f })
            EXPECT_EQ (colourMapColour (t, m.map, 1.0f), last) << m.name << " at " << t;

        // A position that is not a number counts as 0.
        EXPECT_EQ (colourMapColour (std::numeric_limits<float>::quiet_NaN(), m.map, 1.0f), first) << m.name;
    }

    EXPECT_EQ (colourMapColour (std::numeric_limits<float>::quiet_NaN(), 5, 1.0f), juce::Colours::black);
    EXPECT_EQ (colourMapColour (0.5f, 5, std::numeric_limits<float>::quiet_NaN()).getAlpha(), 0);
}

TEST (ColourMaps, BetweenStopsEachChannelBlendsLinearly)
{
    // Classic halfway from 0 to 0.3: 04 05 07 -> 25 10 3A.
    EXPECT_TRUE (channelsNear (colourMapColour (0.15f, 0, 1.0f), 0x14, 0x0A, 0x20, 1));
    // Magma at 0.6 lies 0.4545 of the way from 8C 29 81 (0.5) to DE 49 68 (0.72): both directions of change.
    EXPECT_TRUE (channelsNear (colourMapColour (0.6f, 1, 1.0f), 177, 55, 118, 1));
    // Fire just past its first stop picks the first segment, not a later one.
    EXPECT_TRUE (channelsNear (colourMapColour (0.03f, 3, 1.0f), 12, 0, 0, 1));
    // Aurora in its last segment: 6E E6 A0 (0.85) to D6 A0 FF (1), two thirds along.
    EXPECT_TRUE (channelsNear (colourMapColour (0.95f, 4, 1.0f), 179, 184, 223, 2));
}

TEST (ColourMaps, MonoIsAGreyOfLevelT)
{
    struct Case { float t; int level; };
    for (const auto& c : { Case { 0.5f, 128 }, Case { 0.0f, 0 }, Case { 1.0f, 255 }, Case { 0.25f, 64 },
                           Case { -1.0f, 0 }, Case { 3.0f, 255 } })
        EXPECT_EQ (colourMapColour (c.t, 5, 1.0f), juce::Colour ((juce::uint8) c.level, (juce::uint8) c.level,
                                                                 (juce::uint8) c.level)) << c.t;

    EXPECT_EQ (colourMapColour (0.5f, 5, 0.5f).getAlpha(), 128);
}

TEST (ColourMaps, UnknownMapsFallBackToClassic)
{
    for (int map : { -1, 6, 7, 100, -2147483647 })
        for (float t : { -0.5f, 0.1f, 0.42f, 0.75f, 0.97f, 2.0f })
            EXPECT_EQ (colourMapColour (t, map, 0.7f), classicMapColour (t, 0.7f)) << map << " at " << t;

    EXPECT_EQ (colourMapColour (0.75f, 7, 1.0f), juce::Colour (0xFFDC73F2u));
}

TEST (ColourMaps, AlphaReplacesTheStopsOwnAndIsClamped)
{
    for (int map = 0; map <= 5; ++map)
    {
        const auto opaque = colourMapColour (0.6f, map, 1.0f);
        const auto clear = colourMapColour (0.6f, map, 0.0f);
        EXPECT_EQ (clear.getAlpha(), 0) << map;
        EXPECT_EQ (clear.getRed(), opaque.getRed()) << map;
        EXPECT_EQ (clear.getGreen(), opaque.getGreen()) << map;
        EXPECT_EQ (clear.getBlue(), opaque.getBlue()) << map;
        EXPECT_EQ (colourMapColour (0.6f, map, 0.5f).getAlpha(), 128) << map;   // 127.5 rounds up
        EXPECT_EQ (colourMapColour (0.6f, map, 1.7f), opaque) << map;
        EXPECT_EQ (colourMapColour (0.6f, map, -0.3f).getAlpha(), 0) << map;
    }
}

TEST (ColourMaps, InterpolateColourStopsEdgeCases)
{
    const juce::Colour colours[] { juce::Colour (0xFF102030u), juce::Colour (0xFFF0E0D0u), juce::Colour (0x80FFFFFFu) };
    const float positions[] { 0.2f, 0.6f, 0.6f };

    // Below the first stop: the first colour; a stop's own alpha is replaced.
    EXPECT_EQ (interpolateColourStops (colours, positions, 3, 0.1f, 1.0f), colours[0]);
    EXPECT_EQ (interpolateColourStops (colours, positions, 3, 0.6f, 1.0f), colours[1]);
    // Past the last (repeated) stop: the last colour, made opaque by the alpha argument.
    EXPECT_EQ (interpolateColourStops (colours, positions, 3, 0.9f, 1.0f), juce::Colour (0xFFFFFFFFu));
    // A single stop is a flat map.
    EXPECT_EQ (interpolateColourStops (colours + 1, positions + 1, 1, 0.0f, 1.0f), colours[1]);
    EXPECT_EQ (interpolateColourStops (colours + 1, positions + 1, 1, 1.0f, 1.0f), colours[1]);
    // No stops: black at the given alpha, never a read past the arrays.
    EXPECT_EQ (interpolateColourStops (colours, positions, 0, 0.5f, 0.5f), juce::Colours::black.withAlpha (0.5f));
    EXPECT_EQ (interpolateColourStops (nullptr, nullptr, 3, 0.5f, 1.0f), juce::Colours::black);
}

TEST (SpectralColour, StopsAndEnds)
{
    struct Case { float t; juce::uint32 argb; };
    for (const auto& c : { Case { 0.0f, 0xFFFF9F43u }, Case { 0.42f, 0xFF2AD6C6u }, Case { 0.58f, 0xFF54D6FFu },
                           Case { 0.8f, 0xFFA98BFFu }, Case { 1.0f, 0xFFDC73F2u },
                           Case { -3.0f, 0xFFFF9F43u }, Case { 4.0f, 0xFFDC73F2u },
                           Case { std::numeric_limits<float>::quiet_NaN(), 0xFFFF9F43u } })
    {
        const auto expected = juce::Colour (c.argb);
        EXPECT_TRUE (channelsNear (spectralColour (c.t, 1.0f), expected.getRed(), expected.getGreen(),
                                   expected.getBlue(), 1)) << c.t;
    }

    EXPECT_EQ (spectralColour (0.3f, 0.25f).getAlpha(), 64);
    EXPECT_EQ (spectralColour (0.3f, 2.0f).getAlpha(), 255);
}

TEST (SpectralColour, BlendsInHueBetweenNeighbouringStops)
{
    // Halfway between 0.42 and 0.58 the hue is halfway between the two stops' hues,
    // and saturation and lightness lie between theirs.
    struct Case { float t; juce::uint32 from, to; float f; };
    const Case cases[] {
        { 0.5f, 0xFF2AD6C6u, 0xFF54D6FFu, 0.5f },
        { 0.21f, 0xFFFF9F43u, 0xFF2AD6C6u, 0.5f },    // orange to teal: a long way round the hue circle
        { 0.69f, 0xFF54D6FFu, 0xFFA98BFFu, 0.5f },
        { 0.85f, 0xFFA98BFFu, 0xFFDC73F2u, 0.25f },
    };

    for (const auto& c : cases)
    {
        float h0, s0, l0, h1, s1, l1, h, s, l;
        juce::Colour (c.from).getHSL (h0, s0, l0);
        juce::Colour (c.to).getHSL (h1, s1, l1);
        spectralColour (c.t, 1.0f).getHSL (h, s, l);

        // The 8-bit result moves the hue by up to about 1/255 of a step.
        EXPECT_NEAR (h, h0 + (h1 - h0) * c.f, 0.006f) << c.t;
        EXPECT_NEAR (l, l0 + (l1 - l0) * c.f, 0.006f) << c.t;
        EXPECT_GE (s, std::min (s0, s1) - 0.01f) << c.t;
        EXPECT_LE (s, std::max (s0, s1) + 0.01f) << c.t;
    }

    // The hue goes straight through green from orange to teal, never back through red.
    float h, s, l;
    spectralColour (0.21f, 1.0f).getHSL (h, s, l);
    EXPECT_GT (h, 0.2f);
    EXPECT_LT (h, 0.35f);
}
