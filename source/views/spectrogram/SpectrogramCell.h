#pragma once

#include <juce_graphics/juce_graphics.h>

class MultiResolutionAnalyser;

/** The rules of one pixel of a spectrogram column: which transform sizes its frequency is
    read from, its level, and the colour that level gets. */

/** The picture's clear colour, and the colour of cells below the visibility threshold. */
constexpr juce::uint32 spectrogramBackground = 0xFF040507u;

/** The resolutions a frequency is read from: up to 300 Hz the 32768-point transform alone,
    from 600 to 2200 Hz the 8192-point one, from 4400 Hz the 2048-point one, each edge
    included; in between the two neighbours crossfade from fLo to fHi. */
struct SpectrogramZone
{
    int lower = 0;
    int upper = 0;           // equal to lower outside a crossfade
    float fLo = 0.0f, fHi = 0.0f;

    bool isBlend() const noexcept { return lower != upper; }

    /** The share of the upper resolution: ln (f / fLo) / ln (fHi / fLo) clamped to 0..1,
        and 0 outside a crossfade. */
    float upperWeight (float hz) const noexcept;
};

SpectrogramZone spectrogramZoneFor (float hz) noexcept;

/** The untilted level of a cell at a frequency, from its zone's resolutions. */
float spectrogramCellLevel (const MultiResolutionAnalyser& analyser, float hz) noexcept;

/** The shaping of a cell's level at frequency hz and row position t (0 bottom, 1 top).
    The colour scale runs from floorDb to -6 dB. */
struct SpectrogramCellShape
{
    float tiltDbPerOct = 0.0f;   // about 1 kHz
    float bias = 0.0f;           // "sgBias": 1 lifts the top row by 16 dB and lowers the bottom row by 16 dB
    float floorDb = -100.0f;     // "sgFloor"

    /** v = clamp ((level + tilt + bias - floor) / (-6 - floor), 0, 1)^0.75. */
    float valueOf (float levelDb, float hz, float t) const noexcept;
};

/** A cell's colour: the colour map's at v when v is above 0.004, else the background. */
juce::Colour spectrogramCellColour (float v, int colourMap) noexcept;
