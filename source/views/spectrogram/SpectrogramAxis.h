#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** Where the spectrogram goes in its component and what its axes show: the picture's area,
    the labelled frequencies with their dashed lines, and the time labels under it. */

/** The picture's area in a component of the given size: (34, 8, width - 36, height - 28),
    each size at least 0. */
juce::Rectangle<int> spectrogramAreaFor (int width, int height) noexcept;

/** The frequencies that may get a line and a label. */
constexpr std::array<float, 8> spectrogramAxisFrequencies { 50.0f, 100.0f, 200.0f, 500.0f,
                                                            1000.0f, 2000.0f, 5000.0f, 10000.0f };

/** A candidate is drawn when it lies within 0.98 x lowHz .. 1.02 x highHz and either the
    range is narrow (highHz / lowHz < 50) or it is 100 Hz, 1 kHz or 10 kHz. */
bool spectrogramAxisFrequencyDrawn (float hz, float lowHz, float highHz) noexcept;

/** The height of a frequency's line in an area: its bottom less the frequency's position
    on the scale times the height. */
float spectrogramAxisY (juce::Rectangle<float> area, float hz, int scale, float lowHz, float highHz) noexcept;

/** A candidate's label: the whole number below 1000 Hz, else whole kilohertz and "k". */
juce::String spectrogramAxisLabel (float hz);

/** A time label's text: "now" at or below 0 s, else minus the seconds with one decimal
    below 10 s and none from 10 s on, then " s" (the minus sign is U+2212). */
juce::String spectrogramTimeLabel (double seconds);

/** A number that changes wherever the text of spectrogramTimeLabel may change (it may
    change where the text does not): the label's rounding steps, counted. */
int spectrogramTimeLabelStep (double seconds) noexcept;

/** A time label's box, 60 x 14 with its top 4 px under the picture's area: starting at x
    when left-justified, centred on it, or ending at it when right-justified. */
juce::Rectangle<float> spectrogramTimeLabelBox (juce::Rectangle<float> area, float x, juce::Justification justification) noexcept;
