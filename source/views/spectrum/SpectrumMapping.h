#pragma once

#include <juce_graphics/juce_graphics.h>

#include <limits>

/** Where the spectrum plot lies in its component and how frequency, level and notes
    map onto it: frequency on a logarithmic axis from lowHz to highHz, level from
    +6 dB at the top to floorDb at the bottom.

    Every mapping clamps to the plot and stays finite for a degenerate plot: an empty
    area (a component 52 px wide or less has a plot of width 0), a collapsed frequency
    range or a collapsed level axis map everything onto the plot's left or top edge
    instead of dividing by zero, and a NaN input lands on the same edge. */
struct SpectrumMapping
{
    static constexpr float topDb = 6.0f;

    juce::Rectangle<float> area;
    float lowHz = 20.0f;
    float highHz = 20000.0f;
    float floorDb = -90.0f;

    /** The plot inside a component of the given size: (40, 12, width - 52, height - 34),
        each size at least 0. */
    static juce::Rectangle<float> plotAreaFor (float width, float height) noexcept;

    /** 0 at lowHz, 1 at highHz, on the logarithmic axis, clamped to 0..1. */
    float frequencyPosition (float hz) const noexcept;

    /** The same position from log2 (hz / 1000), for callers that keep a table of it. */
    float octavePosition (float octavesFrom1k) const noexcept;

    /** octavePosition with the axis's two logarithms taken once, for a pass over many bins. */
    struct OctaveAxis
    {
        float lowOctaves = 0.0f;   // log2 (lowHz / 1000)
        float span = 0.0f;         // log2 (highHz / lowHz); not above 0 for a collapsed range

        /** 0..1; 0 for a collapsed axis and for NaN. */
        float position (float octavesFrom1k) const noexcept
        {
            if (! (span > 0.0f) || ! (span <= std::numeric_limits<float>::max()))
                return 0.0f;
            const float t = (octavesFrom1k - lowOctaves) / span;
            return t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
        }
    };
    OctaveAxis octaveAxis() const noexcept;

    float frequencyToX (float hz) const noexcept;
    float xToFrequency (float x) const noexcept;
    float dbToY (float levelDb) const noexcept;

    /** x of a MIDI note (69 = A 440 Hz) moved by a number of semitones. */
    float noteToX (float note, float semitones) const noexcept;
};

/** The frequency of a MIDI note number: 440 x 2^((note - 69) / 12). */
float midiNoteFrequency (float note) noexcept;
