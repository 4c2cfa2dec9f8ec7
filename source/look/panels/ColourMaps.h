#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colour maps that the spectrogram ("sgColour") and the oscilloscope
    ("scopeColorMap") offer, by index. Any other index is treated as Classic. */
enum ColourMap : int
{
    colourMapClassic = 0,
    colourMapMagma   = 1,
    colourMapIce     = 2,
    colourMapFire    = 3,
    colourMapAurora  = 4,
    colourMapMono    = 5
};

/*  Positions and alphas are clamped to 0..1; a NaN counts as 0. */

/** The colour at t (clamped to 0..1) along count stops of rising positions:
    the first colour at or below the first position, the last beyond the last,
    in between the two neighbouring colours blended per channel. The result takes
    alpha (clamped to 0..1) in place of the stop's own. With no stops, black. */
juce::Colour interpolateColourStops (const juce::Colour* colours, const float* positions, int count,
                                     float t, float alpha);

/** The Classic map (black through violet and the accent to white) at t. */
juce::Colour classicMapColour (float t, float alpha);

/** A map's colour at t (clamped to 0..1); Mono is a grey of level t. */
juce::Colour colourMapColour (float t, int map, float alpha);

/** The colour of a position 0..1 along the frequency axis: orange through teal,
    sky blue and lavender to the accent, blended in hue, saturation and lightness. */
juce::Colour spectralColour (float t, float alpha);
