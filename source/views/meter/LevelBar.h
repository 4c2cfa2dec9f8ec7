#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

struct MeterState;

/** One bar of the level bars, built afresh on every paint. */
struct LevelBar
{
    enum Kind { channel = 0, sum = 1, side = 2 };

    juce::String label;
    float value = -60.0f;    // dB: the fill
    float hold = -60.0f;     // dB: the hold mark
    int kind = channel;      // channel bars use the level gradient, sum and side bars flat colours
    bool clip = false;
};

/** The bars of a frame: with two meters "L", "RMS", "R", "M", "S"; with one meter one
    channel bar labelled with the meter's label. */
struct LevelBarSet
{
    std::array<LevelBar, 5> bars;
    int count = 0;

    static LevelBarSet forState (const MeterState& state);
};

/** Where the level bars' parts sit inside their area: the label strip at the bottom,
    the bar column above it, the scale column at the left and the bar region to its right. */
struct LevelBarGeometry
{
    float top = 0.0f;          // top of the bar column
    float barHeight = 0.0f;    // height of the bar column
    float stripTop = 0.0f;     // the label strip
    float stripHeight = 0.0f;
    float scaleWidth = 0.0f;   // the scale column, from the area's left edge
    float regionX = 0.0f;      // the bar region
    float regionWidth = 0.0f;

    static LevelBarGeometry forArea (juce::Rectangle<float> area) noexcept;

    /** Left edge and width of bar i of count bars (5 bars with two meters, else 1). */
    juce::Range<float> barSpan (int index, int barCount) const noexcept;

    /** The fill of a bar at a level: from dbToY (level) down to 3 px above the column's
        bottom; empty when it is not more than half a pixel tall. */
    juce::Range<float> fillSpan (float levelDb) const noexcept;

    /** The box of a scale mark's label: 26 x 14 at the area's left edge, centred on the
        mark's row, but moved just far enough to lie within the component's height (when
        the bars start at the component's top, as in the compact strip, the 0 dB mark sits
        on the top edge and its label would be cut in half). */
    static juce::Rectangle<float> scaleLabelBox (juce::Rectangle<float> area, float markY, float componentHeight) noexcept;
};
