/*
 * Turns a frequency and the last analysis into the colour of one pixel. The frequency picks a
 * zone, the zone says which transform sizes to read and where they mix, and the level is then
 * tilted, biased and scaled to 0..1 for the colour map. Nothing is kept between calls.
 */
#include "views/spectrogram/SpectrogramCell.h"

#include "look/panels/ColourMaps.h"
#include "views/spectrogram/MultiResolutionAnalyser.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float firstCrossLo = 300.0f, firstCrossHi = 600.0f;
    constexpr float secondCrossLo = 2200.0f, secondCrossHi = 4400.0f;
}

float SpectrogramZone::upperWeight (float hz) const noexcept
{
    // Outside a crossfade fLo and fHi are both 0, and the formula below would divide by zero.
    if (! isBlend())
        return 0.0f;
    return std::clamp (std::log (hz / fLo) / std::log (fHi / fLo), 0.0f, 1.0f);
}

SpectrogramZone spectrogramZoneFor (float hz) noexcept
{
    if (hz <= firstCrossLo)
        return { 0, 0 };
    if (hz < firstCrossHi)
        return { 0, 1, firstCrossLo, firstCrossHi };
    if (hz <= secondCrossLo)
        return { 1, 1 };
    if (hz < secondCrossHi)
        return { 1, 2, secondCrossLo, secondCrossHi };
    return { 2, 2 };
}

float spectrogramCellLevel (const MultiResolutionAnalyser& analyser, float hz) noexcept
{
    const auto zone = spectrogramZoneFor (hz);
    if (zone.isBlend())
        return analyser.blendedLevelAt (zone.lower, zone.upper, hz, zone.fLo, zone.fHi);
    return analyser.levelAt (zone.lower, hz);
}

float SpectrogramCellShape::valueOf (float levelDb, float hz, float t) const noexcept
{
    const float tilted = levelDb + tiltDbPerOct * std::log2 (hz / 1000.0f);
    const float lift = (2.0f * t - 1.0f) * bias * 16.0f;
    // With a -100 dB floor, a tilted and lifted level of -53 dB gives 47 / 94 = 0.5, which the
    // power raises to about 0.59.
    const float v = std::clamp ((tilted + lift - floorDb) / (-6.0f - floorDb), 0.0f, 1.0f);
    return std::pow (v, 0.75f);
}

juce::Colour spectrogramCellColour (float v, int colourMap) noexcept
{
    return v > 0.004f ? colourMapColour (v, colourMap, 1.0f) : juce::Colour (spectrogramBackground);
}
