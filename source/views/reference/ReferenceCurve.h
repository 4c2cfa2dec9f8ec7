#pragma once

#include "views/reference/ReferenceRules.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <vector>

/** A reference spectrum: 512 untilted levels on the reference grid (comparable with the
    spectrum's smoothed levels), whether it is present, its loudness when known, and the
    name its label shows. It comes from a built-in shape, a snapshot of the live spectrum
    or an audio file, which it reads with the framework's basic formats (WAV, AIFF, FLAC,
    Ogg Vorbis and MP3). Nothing of it is saved.

    Message thread only. */
class ReferenceCurve
{
public:
    ReferenceCurve();

    /** Reads and analyses an audio file. True on success; false, with nothing changed,
        when no format reads it or its header is refused (see ReferenceAnalysis). */
    bool loadFromFile (const juce::File& file);

    /** The same on a reader that is already open; the curve takes the given name. */
    bool loadFromReader (juce::AudioFormatReader& reader, const juce::String& curveName);

    /** A built-in shape by its "specRefFactory" choice (1 Pink, 2 Natural, 3 Master). */
    void setShape (int choice);

    /** Takes a curve from a level look-up of the live spectrum ("Captured"). */
    void capture (const std::function<float (float)>& levelAtFrequency, float liveLoudnessLufs);

    /** No reference: inactive, loudness unknown, no points; the name stays. */
    void clear();

    /** The level at a frequency, read between grid points; noReferenceLevelDb while inactive. */
    float levelAt (float hz) const noexcept;

    std::vector<float> levelsDb;
    bool active = false;
    float loudnessLufs = unknownLoudnessLufs;
    juce::String name;
    juce::AudioFormatManager formatManager;

    /** Changes whenever the levels change, so that what is drawn from them can be cached. */
    int revision = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (ReferenceCurve)
};
