/*
 * Checks how columnColour turns the low, mid and high band levels of one scope column into a
 * single colour. Each test builds its settings through settingsFor and compares the result with
 * values worked out by hand or taken from the shared colour scales. The curve 1 - exp(-brightness
 * x level^0.6) runs through the modes: Multi-Band applies it per channel, the others to one
 * loudness. No state is shared, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "look/panels/ColourMaps.h"
#include "views/scope/ScopeColour.h"

namespace
{
    ScopeColourSettings settingsFor (int mode, float brightness = 1.0f, int map = 0, juce::Colour flat = juce::Colour (0xFFD8DDE5u))
    {
        // The struct takes the map before the brightness, the reverse of this helper's parameters;
        // both are numbers, so keep the order in mind when editing.
        return { mode, map, brightness, flat };
    }
}

TEST (ScopeColour, MultiBandMixesRedGreenBlueFromTheBands)
{
    // red 1 - exp(-(l' + 0.196 h')), green 1 - exp(-(m' + 0.196 h')), blue 1 - exp(-h'),
    // with each band's level^0.6 x brightness.
    struct Case { const char* what; float lo, mid, hi, brightness; juce::uint32 argb; };
    // Negative levels must be raised to 0 before the power: a negative base with exponent 0.6
    // gives NaN. Worked value for the half level: 0.5^0.6 = 0.660, 1 - exp(-0.660) = 0.483, times
    // 255 is 123 = 0x7B.
    const Case cases[] {
        { "silence is black", 0, 0, 0, 1, 0xFF000000u },
        { "a loud high band: blue with some red and green", 0, 0, 1, 1, 0xFF2D2DA1u },
        { "a loud low band: red", 1, 0, 0, 1, 0xFFA10000u },
        { "a mid band at brightness 2: green", 0, 1, 0, 2, 0xFF00DC00u },
        { "half level: 0.5^0.6", 0.5f, 0, 0, 1, 0xFF7B0000u },
        { "negative levels count as 0", -1, -1, -1, 4, 0xFF000000u },
        { "any unknown mode is Multi-Band", 1, 0, 0, 1, 0xFFA10000u },
    };
    for (const auto& c : cases)
    {
        // The text of the case selects mode 9. If its opening words change, the case runs as plain
        // Multi-Band and still passes, since it expects the same red.
        const int mode = juce::String (c.what).startsWith ("any unknown") ? 9 : scopeColourMultiBand;
        EXPECT_EQ (columnColour (settingsFor (mode, c.brightness), c.lo, c.mid, c.hi).getARGB(), c.argb) << c.what;
    }
}

TEST (ScopeColour, StaticIsAShadeOfTheFlatColour)
{
    const juce::Colour flat (0xFF3C8CE6u);   // a picked flat colour, saturated enough to keep its hue when dark

    // Loudness 1 - exp(-brightness x peak^0.6) scales the flat colour's brightness by 0.25 + 0.75 x loudness.
    struct Case { float peak, brightness, factor; };
    // For peak 1 at brightness 1 the loudness is 0.632121, so the factor is 0.25 + 0.75 x 0.632121
    // = 0.724090.
    const Case cases[] { { 0.0f, 1.0f, 0.25f }, { 1.0f, 1.0f, 0.724090f }, { 1.0f, 4.0f, 0.986264f }, { 0.1f, 0.25f, 0.295652f } };

    for (const auto& c : cases)
    {
        // The mid band at half the peak shows that the loudest band counts, not the sum, which
        // would give a brighter shade.
        const auto colour = columnColour (settingsFor (scopeColourStatic, c.brightness, 0, flat), c.peak, c.peak * 0.5f, 0.0f);
        EXPECT_EQ (colour.getAlpha(), 255);
        EXPECT_NEAR (colour.getHue(), flat.getHue(), 0.01f) << c.peak;
        EXPECT_NEAR (colour.getSaturation(), flat.getSaturation(), 0.02f) << c.peak;
        EXPECT_NEAR (colour.getBrightness(), flat.getBrightness() * c.factor, 0.005f) << c.peak << " at " << c.brightness;
    }

    // The flat colour's own alpha is not used.
    EXPECT_EQ (columnColour (settingsFor (scopeColourStatic, 1.0f, 0, flat.withAlpha ((juce::uint8) 0x40)), 1, 0, 0).getAlpha(), 255);
}

TEST (ScopeColour, ColourMapFollowsTheLoudness)
{
    struct Case { const char* what; int map; float peak, brightness; juce::uint32 argb; };
    // A peak of 1000 at brightness 4 gives an exponent near -252, which vanishes in float, so the
    // loudness is exactly 1 and the map's last stop is reached.
    const Case cases[] {
        { "Mono at loudness 0.632: grey 161", colourMapMono, 1.0f, 1.0f, 0xFFA1A1A1u },
        { "Classic at silence: its first stop", colourMapClassic, 0.0f, 1.0f, 0xFF040507u },
        { "Magma at silence", colourMapMagma, 0.0f, 1.0f, 0xFF000004u },
        { "Classic flat out: white", colourMapClassic, 1000.0f, 4.0f, 0xFFFFFFFFu },
        { "Fire flat out: its last stop", colourMapFire, 1000.0f, 4.0f, 0xFFFFF6D8u },
        { "an unknown map is Classic", 9, 0.0f, 1.0f, 0xFF040507u },
    };
    for (const auto& c : cases)
        EXPECT_EQ (columnColour (settingsFor (scopeColourMap, c.brightness, c.map), c.peak, 0.0f, 0.0f).getARGB(), c.argb) << c.what;

    // Between the ends it is the map at 1 - exp(-brightness x peak^0.6).
    const float loudness = 1.0f - std::exp (-2.0f * std::pow (0.3f, 0.6f));
    // The loudest band, 0.3, sits in the middle: loudness is about 0.621.
    EXPECT_EQ (columnColour (settingsFor (scopeColourMap, 2.0f, colourMapIce), 0.1f, 0.3f, 0.2f).getARGB(),
               colourMapColour (loudness, colourMapIce, 1.0f).getARGB());
}

TEST (ScopeColour, SpectralTakesItsHueFromTheBandBalance)
{
    struct Case { float lo, mid, hi, position; };
    // The position is the mean of 0.18, 0.5 and 0.85 weighted by the raw levels: (0.2 x 0.18 + 0.6
    // x 0.85) / 0.8 = 0.6825. Silence has no weights to divide by, hence its own case.
    const Case cases[] {
        { 1, 0, 0, 0.18f }, { 0, 1, 0, 0.5f }, { 0, 0, 1, 0.85f },
        { 1, 1, 1, 0.51f },             // (0.18 + 0.5 + 0.85) / 3
        { 0, 0, 0, 0.0f },              // silence sits at the start of the scale
        { 0.2f, 0, 0.6f, 0.6825f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (scopeSpectralPosition (c.lo, c.mid, c.hi), c.position, 1e-5f) << c.lo << ", " << c.mid << ", " << c.hi;

    // The spectral colour at that position, saturation x 1.4 (at most 1), brightness x (0.45 + 0.55 x loudness).
    const auto quiet = columnColour (settingsFor (scopeColourSpectral), 0, 0, 0);
    const auto orange = spectralColour (0.0f, 1.0f);
    EXPECT_NEAR (quiet.getHue(), orange.getHue(), 0.01f);
    EXPECT_NEAR (quiet.getSaturation(), 1.0f, 0.01f);
    EXPECT_NEAR (quiet.getBrightness(), orange.getBrightness() * 0.45f, 0.01f);

    // A lone mid band at 1 sits at position 0.5 with loudness 0.632121, so the brightness factor
    // is about 0.798.
    const auto loudMid = columnColour (settingsFor (scopeColourSpectral), 0, 1, 0);
    const auto middle = spectralColour (0.5f, 1.0f);
    EXPECT_NEAR (loudMid.getHue(), middle.getHue(), 0.01f);
    EXPECT_NEAR (loudMid.getSaturation(), std::min (middle.getSaturation() * 1.4f, 1.0f), 0.02f);
    EXPECT_NEAR (loudMid.getBrightness(), std::min (middle.getBrightness() * (0.45f + 0.55f * 0.632121f), 1.0f), 0.01f);
    EXPECT_EQ (loudMid.getAlpha(), 255);
}
