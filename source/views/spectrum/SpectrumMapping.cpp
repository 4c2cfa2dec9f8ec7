/*
 * Converts frequency, level and notes to plot coordinates, and x back to frequency. Positions are
 * first worked out as a 0..1 share of an axis, then scaled by the plot area. Notes go through
 * their frequency, so they share the frequency axis and its clamping.
 */
#include "views/spectrum/SpectrumMapping.h"

#include <cmath>

namespace
{
    /** Clamps to 0..1 and sends NaN to 0, so that no NaN leaves a mapping. */
    float unitClamp (float t) noexcept
    {
        return t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
    }
}

juce::Rectangle<float> SpectrumMapping::plotAreaFor (float width, float height) noexcept
{
    return { 40.0f, 12.0f, juce::jmax (0.0f, width - 52.0f), juce::jmax (0.0f, height - 34.0f) };
}

float SpectrumMapping::frequencyPosition (float hz) const noexcept
{
    const float span = std::log (highHz / lowHz);
    // The negated test also catches NaN, which a plain span <= 0 would let through.
    if (! (span > 0.0f) || ! std::isfinite (span))
        return 0.0f;
    // On 20 Hz to 20 kHz, 200 Hz lands at one third. Zero hz gives minus infinity, which clamps to
    // 0.
    return unitClamp (std::log (hz / lowHz) / span);
}

float SpectrumMapping::octavePosition (float octavesFrom1k) const noexcept
{
    return octaveAxis().position (octavesFrom1k);
}

SpectrumMapping::OctaveAxis SpectrumMapping::octaveAxis() const noexcept
{
    return { std::log2 (lowHz / 1000.0f), std::log2 (highHz / lowHz) };
}

float SpectrumMapping::frequencyToX (float hz) const noexcept
{
    return area.getX() + area.getWidth() * frequencyPosition (hz);
}

float SpectrumMapping::xToFrequency (float x) const noexcept
{
    const float t = area.getWidth() > 0.0f ? unitClamp ((x - area.getX()) / area.getWidth()) : 0.0f;
    const float ratio = highHz / lowHz;
    if (! (ratio > 0.0f) || ! std::isfinite (ratio))
        return lowHz;
    return lowHz * std::pow (ratio, t);
}

float SpectrumMapping::dbToY (float levelDb) const noexcept
{
    const float span = topDb - floorDb;
    // Measured down from the top because y grows downwards: with a -90 dB floor, -42 dB gives 48 /
    // 96 = 0.5.
    const float t = span > 0.0f ? unitClamp ((topDb - levelDb) / span) : 0.0f;
    return area.getY() + area.getHeight() * t;
}

float SpectrumMapping::noteToX (float note, float semitones) const noexcept
{
    return frequencyToX (midiNoteFrequency (note) * std::exp2 (semitones / 12.0f));
}

float midiNoteFrequency (float note) noexcept
{
    return 440.0f * std::exp2 ((note - 69.0f) / 12.0f);
}
