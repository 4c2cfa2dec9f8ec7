#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colour modes of the oscilloscope ("scopeColorMode"). */
enum ScopeColourMode
{
    scopeColourStatic = 0,
    scopeColourMultiBand = 1,
    scopeColourMap = 2,
    scopeColourSpectral = 3
};

/** What the colour of a column or trace segment depends on besides its band levels. */
struct ScopeColourSettings
{
    int mode = scopeColourMultiBand;   // a ScopeColourMode; any other value is Multi-Band
    int map = 0;                       // a colour map index, for the Color Map mode
    float brightness = 1.0f;           // "scopeBright": how fast loudness saturates the colour
    juce::Colour flat { 0xFFD8DDE5u }; // the flat colour, for the Static mode

    bool operator== (const ScopeColourSettings& other) const noexcept
    {
        return mode == other.mode && map == other.map && brightness == other.brightness && flat == other.flat;
    }

    bool operator!= (const ScopeColourSettings& other) const noexcept { return ! operator== (other); }
};

/** The colour of three band levels (0 or more): the energy picks the shade in the Static,
    Color Map and Spectral modes; the Spectral mode takes its hue from the balance of the
    bands, and Multi-Band mixes red, green and blue from the low, mid and high bands. */
juce::Colour columnColour (const ScopeColourSettings& settings, float low, float mid, float high) noexcept;

/** The position on the spectral scale of the balance of three band levels, 0..1:
    the low band alone 0.18, the mid band alone 0.5, the high band alone 0.85. */
float scopeSpectralPosition (float low, float mid, float high) noexcept;
