#pragma once

#include <juce_graphics/juce_graphics.h>

/** The level meter's stacked rows, in component coordinates, each spanning the full
    width. Which rows exist depends on the component's height alone: the bars always,
    the readout table from 240 px, the VU row from 380 px and the three loudness rows
    from 430 px. An unused row is (0, 0, 0, 0). */
struct MeterLayout
{
    juce::Rectangle<float> vuArea;
    juce::Rectangle<float> readoutArea;
    juce::Rectangle<float> barArea;
    juce::Rectangle<float> loudnessTitleArea;
    juce::Rectangle<float> loudnessMainArea;
    juce::Rectangle<float> loudnessStatsArea;

    static constexpr float vuMinHeight = 380.0f;
    static constexpr float readoutMinHeight = 240.0f;
    static constexpr float loudnessMinHeight = 430.0f;

    /** The rows for a component of width w and height h. */
    static MeterLayout forSize (float w, float h) noexcept;
};

/** True when a row is unused: its width or height is not above 0. */
inline bool isEmptyArea (juce::Rectangle<float> area) noexcept
{
    return ! (area.getWidth() > 0.0f && area.getHeight() > 0.0f);
}

/** Where the loudness title row's two controls sit, rounded to whole pixels. */
struct LoudnessControlBounds
{
    juce::Rectangle<int> resetButton;
    juce::Rectangle<int> targetBox;

    /** RESET (62 x 22) centred in the rightmost 62 px of the row; the target box
        (104 x 22) centred in the 104 px to the left of it, after a 6 px gap. */
    static LoudnessControlBounds forTitleRow (juce::Rectangle<float> row) noexcept;
};
