/*
 * Computes the numbers and texts behind a spectrum's reference curve. Curves are plain arrays of
 * levels on a fixed logarithmic grid from 20 Hz to 20 kHz, and the same grid serves both the
 * interpolated read and the fit against a live spectrum. The functions keep no state apart from
 * the frequency table; what carries over between frames is ReferenceOffset, which the caller moves
 * one step per frame towards a target.
 */
#include "views/reference/ReferenceRules.h"

#include "engine/ChoiceIndices.h"
#include "views/spectrum/SpectrumColumns.h"

#include <array>
#include <cmath>

namespace
{
    constexpr float gridLowHz = 20.0f;
    constexpr float gridHighHz = 20000.0f;
    constexpr int lastPoint = referenceGridSize - 1;

    /** Share of the distance to its target that the offset moves per frame. */
    constexpr float offsetGlide = 0.03f;
}

float referenceGridFrequency (int index) noexcept
{
    return gridLowHz * (float) std::pow (1000.0, (double) index / (double) lastPoint);
}

const float* referenceGridFrequencies() noexcept
{
    // Filled during the first call; the static's initialisation makes other threads wait until the
    // table is complete.
    static const auto table = []
    {
        std::array<float, referenceGridSize> t {};
        for (int i = 0; i < referenceGridSize; ++i)
            t[(size_t) i] = referenceGridFrequency (i);
        return t;
    }();
    return table.data();
}

float referenceLevelAt (const float* levelsDb, float hz) noexcept
{
    const float f = hz >= gridLowHz ? (hz < gridHighHz ? hz : gridHighHz) : gridLowHz;
    const float p = std::log (f / gridLowHz) / std::log (1000.0f) * (float) lastPoint;
    // The cap at 510 keeps j + 1 inside the array: 20000 Hz gives p = 511, so j is 510 and u is 1,
    // which reads the last point. 1000 Hz gives p of about 289.4, a mix of points 289 and 290.
    const int j = juce::jlimit (0, lastPoint - 1, (int) p);
    const float u = p - (float) j;
    return (1.0f - u) * levelsDb[j] + u * levelsDb[j + 1];
}

float referenceShapeLevel (int choice, float x) noexcept
{
    switch (choice)
    {
        case ReferenceShape::pink:    return -3.0f * x;
        case ReferenceShape::natural: return -4.5f * x;
        // A bump around 1 kHz, a falling slope, and a lift that fades in from 2 to 4 octaves
        // above: x = 4 gives about 0 - 16 + 2 = -14 dB.
        case ReferenceShape::master:  return 3.5f * std::exp (-x * x / 2.0f) - 4.0f * x + 2.0f * juce::jlimit (0.0f, 1.0f, (x - 2.0f) / 2.0f);
        default:                      return 0.0f;
    }
}

juce::String referenceShapeName (int choice)
{
    static const char* const names[] { "Off", "Pink", "Natural", "Master" };
    return names[juce::jlimit (0, 3, choice)];
}

bool isReferenceFilePath (const juce::String& path)
{
    for (auto* extension : { ".wav", ".aif", ".aiff", ".flac", ".mp3", ".ogg" })
        if (path.endsWithIgnoreCase (extension))
            return true;
    return false;
}

juce::String referenceNameFor (const juce::String& path)
{
    // Without a separator the index is -1, so the substring starts at 0 and keeps the whole path.
    const auto name = path.substring (path.lastIndexOfChar (juce::File::getSeparatorChar()) + 1);
    const int dot = name.lastIndexOfChar ('.');
    return dot > 0 ? name.substring (0, dot) : name;
}

juce::String referenceOffsetText (bool offsetIsLoudness, float offsetDb)
{
    if (! offsetIsLoudness)
        return "fit";

    // The sign follows the value as shown, so that nothing reads "-0.0".
    float shown = std::round (offsetDb * 10.0f) / 10.0f;
    // An offset of -0.04 rounds to negative zero, which compares equal to 0 and is replaced by
    // positive zero here.
    if (shown == 0.0f)
        shown = 0.0f;
    return (shown >= 0.0f ? "+" : "") + juce::String (shown, 1) + " LU";
}

juce::String referenceLabelText (const juce::String& name, bool offsetIsLoudness, float offsetDb)
{
    return "REF: " + name + "  " + referenceOffsetText (offsetIsLoudness, offsetDb);
}

float liveReferenceLoudness (float shortTermLufs, float integratedLufs, int gatedBlockCount) noexcept
{
    const float live = gatedBlockCount < 100 ? shortTermLufs : integratedLufs;
    return live > -100.0f ? live : unknownLoudnessLufs;
}

float spectralFitOffset (const float* referenceDb, const LiveSpectrum& live, float floorDb, float currentOffsetDb) noexcept
{
    if (live.levelsDb == nullptr || live.binCount < 2 || live.fftLength < 1)
        return currentOffsetDb;

    const float* frequencies = referenceGridFrequencies();
    double sum = 0.0;
    int count = 0;
    for (int i = 0; i < referenceGridSize; ++i)
    {
        const float reference = referenceDb[i];
        if (! isReferencePoint (reference))
            continue;
        const float level = live.levelsDb[nearestBin (frequencies[i], live.fftLength, live.sampleRate, live.binCount)];
        if (level > floorDb)
        {
            sum += (double) level - (double) reference;
            ++count;
        }
    }
    return count > 0 ? (float) (sum / count) : currentOffsetDb;
}

void ReferenceOffset::reset() noexcept
{
    db = 0.0f;
    valid = false;
    isLoudness = false;
}

void ReferenceOffset::moveTowards (float targetDb, bool fromLoudness) noexcept
{
    // From 0 dB towards -10 dB the first glide step gives -0.3 and the next -0.591.
    if (valid)
        db += (targetDb - db) * offsetGlide;
    else
        db = targetDb;
    valid = true;
    isLoudness = fromLoudness;
}
