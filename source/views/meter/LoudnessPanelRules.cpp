/*
 * Holds the loudness panel's decisions as functions without state, so the painting code just asks
 * for texts, colours and boxes. Missing readings travel as low sentinels, -100 for levels and
 * -1000 for ratios, until formatDb turns them into "--"; a sentinel must therefore stay at or
 * below the floor passed with it.
 */
#include "views/meter/LoudnessPanelRules.h"

#include "look/Palette.h"
#include "look/text/TextRules.h"

#include <algorithm>
#include <cmath>

std::optional<float> loudnessTargetLufs (int targetIndex) noexcept
{
    // Entry 0 just fills the place of "Off" and is never returned. The order must match the choice
    // list: index 8 gives -23.
    static constexpr float targets[] = { 0.0f, -14.0f, -14.0f, -16.0f, -14.0f, -14.0f, -15.0f, -8.0f, -23.0f, -24.0f };
    if (targetIndex < 1 || targetIndex >= (int) std::size (targets))
        return std::nullopt;
    return targets[targetIndex];
}

bool isOverTarget (float lufs, std::optional<float> target) noexcept
{
    return target.has_value() && lufs > -100.0f && lufs > *target;
}

juce::String formatDb (float value, float floor)
{
    // Negated so that NaN also shows as "--".
    if (! (value > floor))
        return "--";
    return withMinusSign (fixedDecimals (value, 1));
}

float peakToLoudnessRatio (const LoudnessSnapshot& s) noexcept
{
    return s.truePeakDb > -100.0f && s.integratedLufs > -100.0f ? s.truePeakDb - s.integratedLufs : -1000.0f;
}

float peakToShortTermRatio (const LoudnessSnapshot& s) noexcept
{
    return s.truePeakDb > -100.0f && s.shortTermLufs > -100.0f ? s.truePeakDb - s.shortTermLufs : -1000.0f;
}

juce::Colour truePeakColour (float truePeakDb) noexcept
{
    return truePeakDb > -1.0f ? Palette::bad : Palette::textHi;
}

float loudnessBarFraction (float lufs) noexcept
{
    // -14 LUFS gives 26 / 40 = 0.65; -40 and below give an empty bar.
    return juce::jlimit (0.0f, 1.0f, (lufs + 40.0f) / 40.0f);
}

std::array<LoudnessStatCell, 6> loudnessStatCells (const LoudnessSnapshot& s)
{
    // The ratios get a floor of -999, just above their own -1000 mark. The loudness range has no
    // such mark, so it is printed without a floor.
    return {{
        { "TP",    formatDb (s.truePeakDb, -100.0f),            "dBTP", truePeakColour (s.truePeakDb) },
        { "LRA",   fixedDecimals (s.loudnessRangeLu, 1),        "LU",   Palette::textHi },
        { "PLR",   formatDb (peakToLoudnessRatio (s), -999.0f), "dB",   Palette::textHi },
        { "PSR",   formatDb (peakToShortTermRatio (s), -999.0f), "dB",  Palette::textHi },
        { "M MAX", formatDb (s.momentaryMaxLufs, -99.0f),       "LUFS", Palette::textHi },
        { "S MAX", formatDb (s.shortTermMaxLufs, -99.0f),       "LUFS", Palette::textHi },
    }};
}

juce::Rectangle<float> loudnessStatCellArea (juce::Rectangle<float> area, int index) noexcept
{
    // Two columns share the width around a 16 px gap: at 200 px each is 92 wide, and cell 3 sits
    // 108 px in and 25 px down.
    const float cw = (area.getWidth() - 16.0f) / 2.0f;
    const int row = index / 2, column = index % 2;
    return { area.getX() + (float) column * (cw + 16.0f),
             area.getY() + std::min (area.getHeight(), 8.0f) + (float) row * 17.0f,
             cw, 17.0f };
}

LoudnessRowColours LoudnessRowColours::forRow (LoudnessRow row, bool over) noexcept
{
    const bool integrated = row == LoudnessRow::integrated;
    LoudnessRowColours c;
    c.fillStart = integrated ? juce::Colour (0xFFA63BE0u) : Palette::good.darker (0.7f);
    c.fillEnd = over ? Palette::bad : (integrated ? Palette::accent : Palette::good);
    c.value = over ? Palette::bad : (integrated ? Palette::accentSoft : Palette::textHi);
    return c;
}

LoudnessRowBoxes LoudnessRowBoxes::forRow (juce::Rectangle<float> row) noexcept
{
    LoudnessRowBoxes boxes;
    auto rest = row;
    boxes.label = rest.removeFromLeft (std::min (rest.getWidth(), 18.0f));
    rest.removeFromLeft (std::min (rest.getWidth(), 8.0f));
    boxes.value = rest.removeFromRight (std::min (rest.getWidth(), 96.0f));
    rest.removeFromRight (std::min (rest.getWidth(), 8.0f));
    // At 300 px wide the fixed parts take 18 + 8 + 96 + 8 = 130, leaving 170 for the bar.
    boxes.bar = { rest.getX(), row.getY() + (row.getHeight() - 10.0f) * 0.5f, rest.getWidth(), 10.0f };
    return boxes;
}

float loudnessTargetMarkerX (juce::Rectangle<float> bar, float targetLufs) noexcept
{
    return bar.getX() + bar.getWidth() * loudnessBarFraction (targetLufs) - 1.0f;
}

ValueUnitBoxes ValueUnitBoxes::forArea (juce::Rectangle<float> area, float unitTextWidth, bool hasUnit) noexcept
{
    ValueUnitBoxes boxes;
    if (hasUnit)
    {
        // Rounding up and adding 3 px leaves slack to the left of the right-aligned unit; a 20.4
        // px text gets 24.
        boxes.unit = area.removeFromRight (std::min (area.getWidth(), std::ceil (unitTextWidth) + 3.0f));
        area.removeFromRight (std::min (area.getWidth(), 3.0f));
    }
    boxes.value = area;
    return boxes;
}
