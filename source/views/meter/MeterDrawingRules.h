#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The level meter's drawing rules that do not depend on a Graphics: the bar scale,
    the VU needle's angle and the texts of the scale, the VU and the readout table.
    Numbers come back with their minus written as U+2212. */

/** The bar scale: 0 dBFS at the top of the bar column, -60 at its bottom, clamped. */
float dbToY (float levelDb, float top, float height) noexcept;

/** One point of the VU scale: a level in dB (relative to the reference) and the needle
    angle in degrees, clockwise from straight up. */
struct VuScalePoint
{
    float db;
    float degrees;
};

/** The VU scale's points, from -20 dB at -50 degrees to +3 dB at 40 degrees. */
const std::array<VuScalePoint, 7>& vuScalePoints() noexcept;

/** The needle angle for a VU level in dB: piecewise linear through vuScalePoints,
    -50 degrees at or below -20 dB, 40 degrees above +3 dB. */
float vuNeedleTable (float vuDb) noexcept;

/** The point at an angle (degrees, clockwise from up) and a radius around a pivot. */
juce::Point<float> vuPointAt (juce::Point<float> pivot, float degrees, float radius) noexcept;

/** A VU scale label: the whole number, with "+" above 0. */
juce::String vuTickLabel (float db);

/** "0 VU = <reference> dBFS", the reference as a whole number. */
juce::String vuReferenceText (float vuRefDb);

/** A bar scale mark's label: the whole number (mark + K offset). */
juce::String scaleMarkLabel (float markDb, float kOffsetDb);

/** The readout table's header over the row names: "dB K" with a K scale, else "dB". */
juce::String readoutHeaderText (float kOffsetDb);

/** A PEAK or RMS readout: "-inf" at or below -59.5 dB, else the level plus the
    K offset with one decimal. */
juce::String readoutLevelText (float levelDb, float kOffsetDb);

/** The DYN readout: max(peak - rms, 0) with one decimal, without K offset. */
juce::String readoutDynamicsText (float peakDb, float rmsDb);
