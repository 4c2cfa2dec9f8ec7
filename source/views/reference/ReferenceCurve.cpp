/*
 * Holds the reference levels and replaces them from a file, a built-in shape, a live capture or a
 * clear. All these paths end in the same state: levels on the grid, a raised revision, the active
 * flag and a loudness that may be unknown. Readers of the curve compare the revision to notice new
 * levels, so code that writes levelsDb has to raise it as well.
 */
#include "views/reference/ReferenceCurve.h"

#include "views/reference/ReferenceAnalysis.h"

#include <algorithm>
#include <cmath>
#include <memory>

ReferenceCurve::ReferenceCurve()
    : levelsDb ((size_t) referenceGridSize, noReferenceLevelDb)
{
    formatManager.registerBasicFormats();
}

bool ReferenceCurve::loadFromFile (const juce::File& file)
{
    // The framework hands over a reader it no longer owns.
    std::unique_ptr<juce::AudioFormatReader> reader (formatManager.createReaderFor (file));
    if (reader == nullptr)
        return false;
    return loadFromReader (*reader, referenceNameFor (file.getFullPathName()));
}

bool ReferenceCurve::loadFromReader (juce::AudioFormatReader& reader, const juce::String& curveName)
{
    // The analysis fills its own object, so a refused or unreadable file leaves the current curve
    // in place.
    ReferenceAnalysis analysis;
    if (! analysis.analyse (reader))
        return false;

    std::copy (analysis.levelsDb.begin(), analysis.levelsDb.end(), levelsDb.begin());
    ++revision;
    loudnessLufs = analysis.loudnessLufs;
    active = true;
    name = curveName;
    return true;
}

void ReferenceCurve::setShape (int choice)
{
    name = referenceShapeName (choice);
    const float* frequencies = referenceGridFrequencies();
    // Shapes are defined over octaves from 1 kHz: 2000 Hz gives 1 and 500 Hz gives -1.
    for (int i = 0; i < referenceGridSize; ++i)
        levelsDb[(size_t) i] = referenceShapeLevel (choice, std::log2 (frequencies[i] / 1000.0f));
    ++revision;
    active = true;
    // A shape has no measured loudness, and the value of an earlier file or capture must not
    // outlive its curve.
    loudnessLufs = unknownLoudnessLufs;
}

void ReferenceCurve::capture (const std::function<float (float)>& levelAtFrequency, float liveLoudnessLufs)
{
    const float* frequencies = referenceGridFrequencies();
    for (int i = 0; i < referenceGridSize; ++i)
        levelsDb[(size_t) i] = levelAtFrequency (frequencies[i]);
    ++revision;
    active = true;
    name = "Captured";
    loudnessLufs = liveLoudnessLufs;
}

void ReferenceCurve::clear()
{
    active = false;
    loudnessLufs = unknownLoudnessLufs;
    // The vector keeps its full grid size, so a look-up by grid index stays in range after a
    // clear.
    std::fill (levelsDb.begin(), levelsDb.end(), noReferenceLevelDb);
    ++revision;
}

float ReferenceCurve::levelAt (float hz) const noexcept
{
    return active ? referenceLevelAt (levelsDb.data(), hz) : noReferenceLevelDb;
}
