/*
 * Chooses the spectrum's grid lines, words their labels and places them, using functions that keep
 * no state between calls. The frequency tables are static, so a returned GridFrequencyTable stays
 * valid and owns nothing. Label widths have to be known before placement, which runs once from
 * left to right.
 */
#include "views/spectrum/SpectrumGrid.h"

#include "look/text/TextRules.h"

#include <cmath>

namespace
{
    constexpr float majorTable[] { 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000 };
    constexpr float minorTable[] { 20, 30, 40, 50, 60, 80, 100, 150, 200, 250, 300, 400, 500, 700,
                                   1000, 1500, 2000, 2500, 3000, 4000, 5000, 7000, 10000, 15000, 20000 };
}

GridFrequencyTable majorGridFrequencies() noexcept
{
    return { majorTable, (int) std::size (majorTable) };
}

GridFrequencyTable minorGridFrequencies() noexcept
{
    return { minorTable, (int) std::size (minorTable) };
}

GridFrequencyTable gridFrequenciesFor (float lowHz, float highHz) noexcept
{
    // 20 to 250 Hz is a ratio of 12.5 and takes the minor table; 20 Hz to 20 kHz is 1000 and takes
    // the major one.
    return highHz / lowHz < 50.0f ? minorGridFrequencies() : majorGridFrequencies();
}

bool gridFrequencyVisible (float hz, float lowHz, float highHz) noexcept
{
    return hz >= 0.98f * lowHz && hz <= 1.02f * highHz;
}

bool isDecadeGridFrequency (float hz) noexcept
{
    return hz == 100.0f || hz == 1000.0f || hz == 10000.0f;
}

juce::String frequencyGridLabel (float hz)
{
    if (hz < 1000.0f)
        return juce::String ((int) hz);

    const float k = hz / 1000.0f;
    if (std::fmod (hz, 1000.0f) != 0.0f)
        return juce::String (k, 1) + "k";
    return juce::String ((int) k) + "k";
}

float gridLabelBoxWidth (float textWidth) noexcept
{
    return std::ceil (textWidth) + 2.0f;
}

int dbGridStep (float floorDb) noexcept
{
    // A floor of -102 dB spans exactly 108 dB and keeps the 12 dB step.
    return 6.0f - floorDb > 108.0f ? 24 : 12;
}

int dbGridLineCount (float floorDb) noexcept
{
    const int step = dbGridStep (floorDb);
    int count = 0;
    // A floor of -90 dB counts 0 to -84, so 8 lines. The cap of 64 ends the loop even for an
    // infinitely low floor.
    for (int level = 0; (float) level >= floorDb + 1.0f && count < 64; level -= step)
        ++count;
    return count;
}

juce::String dbGridLabel (int levelDb)
{
    return withMinusSign (juce::String (levelDb));
}

void placeFrequencyLabels (const float* xs, const float* boxWidths, int count,
                           float plotX, float plotWidth, float unitWidth,
                           GridLabelPlacement* placements) noexcept
{
    bool anyDrawn = false;
    float previousRight = 0.0f;
    // Labels end 4 px before the unit box.
    const float rightBound = plotX + plotWidth - unitWidth - 4.0f;

    for (int i = 0; i < count; ++i)
    {
        auto& p = placements[i];
        const float half = boxWidths[i] * 0.5f;
        p.width = boxWidths[i];
        p.centre = xs[i];
        if (xs[i] < plotX + half)
            p.centre = plotX + half;
        else if (xs[i] > rightBound - half)
            p.centre = rightBound - half;

        // xs must ascend, because only the last drawn label is compared. A skipped label leaves
        // previousRight alone, so it cannot push out the next one.
        p.drawn = ! anyDrawn || p.left() >= previousRight + 6.0f;
        if (p.drawn)
        {
            anyDrawn = true;
            previousRight = p.centre + half;
        }
    }
}
