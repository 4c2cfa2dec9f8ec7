/*
 * Decides what the level bars show and where their parts sit, without drawing anything. forState
 * turns the meter state into an ordered list of bars; forArea splits the area once, and barSpan
 * and fillSpan read that split to place a bar and its fill.
 */
#include "views/meter/LevelBar.h"

#include "views/meter/MeterDrawingRules.h"
#include "views/meter/MeterState.h"

#include <algorithm>

LevelBarSet LevelBarSet::forState (const MeterState& s)
{
    static const juce::String rmsLabel ("RMS"), midLabel ("M"), sideLabel ("S");

    LevelBarSet set;
    if (s.meterCount == 2)
    {
        set.bars[0] = { s.meterLabels[0], s.rmsDb[0], s.peakHoldDb[0], LevelBar::channel, s.clipLevel[0] > 0.0f };
        set.bars[1] = { rmsLabel, s.meanRmsDb, s.meanRmsHoldDb, LevelBar::sum, false };
        set.bars[2] = { s.meterLabels[1], s.rmsDb[1], s.peakHoldDb[1], LevelBar::channel, s.clipLevel[1] > 0.0f };
        set.bars[3] = { midLabel, s.midRmsDb, s.midPeakDb, LevelBar::sum, false };
        set.bars[4] = { sideLabel, s.sideRmsDb, s.sidePeakDb, LevelBar::side, false };
        set.count = 5;
    }
    else
    {
        set.bars[0] = { s.meterLabels[0], s.rmsDb[0], s.peakHoldDb[0], LevelBar::channel, s.clipLevel[0] > 0.0f };
        set.count = 1;
    }
    return set;
}

LevelBarGeometry LevelBarGeometry::forArea (juce::Rectangle<float> area) noexcept
{
    LevelBarGeometry g;
    const float h = area.getHeight(), w = area.getWidth();
    // Later parts take at most what earlier ones left, so small areas give zero sizes instead of
    // negative ones. At 200 px high, 16 go to the strip and 2 to the gap, leaving 182.
    g.stripHeight = std::min (h, 16.0f);
    g.stripTop = area.getBottom() - g.stripHeight;
    g.top = area.getY();
    g.barHeight = h - g.stripHeight - std::min (h - g.stripHeight, 2.0f);
    g.scaleWidth = std::min (w, 34.0f);
    float rest = w - g.scaleWidth;
    const float gap = std::min (rest, 6.0f);
    rest -= gap;
    g.regionX = area.getX() + g.scaleWidth + gap;
    g.regionWidth = rest;
    return g;
}

juce::Range<float> LevelBarGeometry::barSpan (int index, int barCount) const noexcept
{
    if (barCount > 1)
    {
        static constexpr float steps[] = { 0.0f, 1.0f, 2.0f, 3.4f, 4.4f };
        // The fifth bar starts 4.4 x 1.375 = 6.05 bar widths in and ends at 7.05, so five bars
        // exactly fill the region until the 32 px cap, past which they stay at its left.
        const float barW = std::min (regionWidth / 7.05f, 32.0f);
        const float k = steps[juce::jlimit (0, 4, index)];
        return juce::Range<float>::withStartAndLength (regionX + k * 1.375f * barW, barW);
    }

    const float barW = std::min (regionWidth, 32.0f);
    return juce::Range<float>::withStartAndLength (regionX + (regionWidth - barW) * 0.5f, barW);
}

juce::Range<float> LevelBarGeometry::fillSpan (float levelDb) const noexcept
{
    const float y1 = dbToY (levelDb, top, barHeight);
    const float y2 = top + std::max (barHeight - 3.0f, 0.0f);
    return y2 - y1 > 0.5f ? juce::Range<float> (y1, y2) : juce::Range<float>();
}

juce::Rectangle<float> LevelBarGeometry::scaleLabelBox (juce::Rectangle<float> area, float markY, float componentHeight) noexcept
{
    constexpr float height = 14.0f;
    // The top limit comes last, so it wins when the component is lower than the label's 14 px.
    const float y = std::max (std::min (markY - height * 0.5f, componentHeight - height), 0.0f);
    return { area.getX(), y, 26.0f, height };
}
