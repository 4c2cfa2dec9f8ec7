/*
 * Works out where the spectrogram's axis marks go and what they say, from the arguments alone. A
 * line's height comes from spectrogramPositionOf, the inverse of the mapping that gives each pixel
 * row its frequency. Lines therefore match the picture as long as both get the same scale and
 * range.
 */
#include "views/spectrogram/SpectrogramAxis.h"

#include "look/text/TextRules.h"
#include "views/spectrogram/SpectrogramFrequencies.h"

#include <algorithm>
#include <cmath>

juce::Rectangle<int> spectrogramAreaFor (int width, int height) noexcept
{
    return { 34, 8, std::max (0, width - 36), std::max (0, height - 28) };
}

bool spectrogramAxisFrequencyDrawn (float hz, float lowHz, float highHz) noexcept
{
    if (hz < 0.98f * lowHz || hz > 1.02f * highHz)
        return false;
    // 20 to 20000 Hz is a ratio of 1000 and keeps only the three decades; 100 to 4000 Hz is 40 and
    // keeps each candidate in range.
    return highHz / lowHz < 50.0f || hz == 100.0f || hz == 1000.0f || hz == 10000.0f;
}

float spectrogramAxisY (juce::Rectangle<float> area, float hz, int scale, float lowHz, float highHz) noexcept
{
    return area.getBottom() - area.getHeight() * spectrogramPositionOf (hz, scale, lowHz, highHz);
}

juce::String spectrogramAxisLabel (float hz)
{
    if (hz < 1000.0f)
        return juce::String ((int) hz);
    return juce::String ((int) (hz / 1000.0f)) + "k";
}

juce::String spectrogramTimeLabel (double seconds)
{
    if (seconds <= 0.0)
        return "now";
    const auto number = seconds < 10.0 ? juce::String (seconds, 1) : juce::String (juce::roundToInt (seconds));
    return withMinusSign ("-" + number + " s");
}

int spectrogramTimeLabelStep (double seconds) noexcept
{
    // One decimal below 10 s (steps of 0.1, rounded at the odd multiples of 0.05), whole
    // seconds above (rounded at the halves).
    if (! (seconds > 0.0))
        return -1;
    if (seconds < 10.0)
        return (int) std::floor (seconds * 20.0);
    // Steps below 10 s end at 199 and these start at 1020, so the two ranges never share a number;
    // the cap keeps the product within an int.
    return 1000 + (int) std::floor (std::min (seconds, 1.0e8) * 2.0);
}

juce::Rectangle<float> spectrogramTimeLabelBox (juce::Rectangle<float> area, float x, juce::Justification justification) noexcept
{
    float left = x;
    if (justification.testFlags (juce::Justification::horizontallyCentred))
        left = x - 30.0f;
    else if (justification.testFlags (juce::Justification::right))
        left = x - 60.0f;
    return { left, area.getBottom() + 4.0f, 60.0f, 14.0f };
}
