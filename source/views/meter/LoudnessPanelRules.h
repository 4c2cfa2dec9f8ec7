#pragma once

#include "views/meter/LoudnessSnapshot.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <optional>

/** The loudness panel's rules: platform targets, the "over" test, the number format
    with its "--" floors, PLR and PSR, the statistics cells and their colours, and
    where the parts of a main row sit. */

/** The target in LUFS of a "loudTarget" choice index; none for "Off" (0) and any index
    outside the list. */
std::optional<float> loudnessTargetLufs (int targetIndex) noexcept;

/** A loudness value is over the target when there is one, the value is a reading
    (above -100) and it is louder than the target; equal is not over. */
bool isOverTarget (float lufs, std::optional<float> target) noexcept;

/** "--" when the value is at or below the floor, else the value with one decimal. */
juce::String formatDb (float value, float floor);

/** True peak minus integrated loudness when both are readings (above -100), else -1000. */
float peakToLoudnessRatio (const LoudnessSnapshot& s) noexcept;

/** True peak minus short-term loudness when both are readings, else -1000. */
float peakToShortTermRatio (const LoudnessSnapshot& s) noexcept;

/** The true-peak readout's colour: bad above -1 dBTP, else textHi. */
juce::Colour truePeakColour (float truePeakDb) noexcept;

/** The share of a main-row bar that a loudness fills on the -40..0 LUFS scale. */
float loudnessBarFraction (float lufs) noexcept;

/** One cell of the statistics grid. */
struct LoudnessStatCell
{
    juce::String label, text, unit;
    juce::Colour colour;
};

/** The six cells, in grid order: TP, LRA, PLR, PSR, M MAX, S MAX. */
std::array<LoudnessStatCell, 6> loudnessStatCells (const LoudnessSnapshot& s);

/** The bounds of statistics cell i (0..5) inside the statistics area. */
juce::Rectangle<float> loudnessStatCellArea (juce::Rectangle<float> statsArea, int index) noexcept;

/** The three main rows: momentary, short-term and integrated. */
enum class LoudnessRow { momentary = 0, shortTerm = 1, integrated = 2 };

/** A main row's colours: the bar gradient's start and end and the value's colour. */
struct LoudnessRowColours
{
    juce::Colour fillStart, fillEnd, value;

    static LoudnessRowColours forRow (LoudnessRow row, bool over) noexcept;
};

/** The parts of one main row. */
struct LoudnessRowBoxes
{
    juce::Rectangle<float> label;   // the 18 px label at the left
    juce::Rectangle<float> bar;     // 10 px high, centred in the row
    juce::Rectangle<float> value;   // the rightmost 96 px

    static LoudnessRowBoxes forRow (juce::Rectangle<float> row) noexcept;
};

/** The left edge of the 2 px target marker on a bar. */
float loudnessTargetMarkerX (juce::Rectangle<float> bar, float targetLufs) noexcept;

/** drawValueWithUnit's split of its area: the unit at the right end, 3 px of air, the
    value right-aligned in the rest. An empty unit takes no room. */
struct ValueUnitBoxes
{
    juce::Rectangle<float> value, unit;

    static ValueUnitBoxes forArea (juce::Rectangle<float> area, float unitTextWidth, bool hasUnit) noexcept;
};
