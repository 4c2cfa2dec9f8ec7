#pragma once

#include <juce_core/juce_core.h>

/** The rules of the spectrum's reference curve: its grid of 512 frequencies, the level of
    a curve at any frequency, the three built-in shapes, the name a file gives, the label
    text, the live loudness that the offset compares with, and the spectral fit. */

/** Points of the reference grid: point i stands for 20 x 1000^(i / 511) Hz. */
constexpr int referenceGridSize = 512;

/** A level of this value means "no point"; a level not above noPointThresholdDb counts as none. */
constexpr float noReferenceLevelDb = -1000.0f;
constexpr float noPointThresholdDb = -999.0f;

/** A loudness of this value means "unknown". */
constexpr float unknownLoudnessLufs = -1000.0f;

inline bool isReferencePoint (float levelDb) noexcept { return levelDb > noPointThresholdDb; }

/** The frequency of grid point i (0..511): 20 Hz to 20 kHz, logarithmically spaced. */
float referenceGridFrequency (int index) noexcept;

/** All 512 grid frequencies, made once. */
const float* referenceGridFrequencies() noexcept;

/** The level of a curve of 512 grid levels at a frequency: the frequency clamped to
    20..20000 Hz, placed on the grid (p = ln (f / 20) / ln 1000 x 511) and read between the
    two neighbouring points (j = trunc (p) in 0..510). A NaN frequency reads point 0. */
float referenceLevelAt (const float* levelsDb, float hz) noexcept;

/** The level of a built-in shape at a distance from 1 kHz in octaves: 1 "Pink" -3 dB per
    octave, 2 "Natural" -4.5 dB per octave, 3 "Master" 3.5 exp (-x^2 / 2) - 4 x +
    2 clamp ((x - 2) / 2, 0, 1); any other choice 0. */
float referenceShapeLevel (int choice, float octavesFrom1k) noexcept;

/** "Off", "Pink", "Natural", "Master" by the "specRefFactory" choice (clamped to 0..3). */
juce::String referenceShapeName (int choice);

/** True for a path that ends with ".wav", ".aif", ".aiff", ".flac", ".mp3" or ".ogg",
    in any letter case. */
bool isReferenceFilePath (const juce::String& path);

/** The name a dropped file shows: the path after its last separator ('/' here), cut at its
    last "." when that dot is not the name's first character (".hidden" stays whole,
    ".hidden.wav" gives ".hidden"). */
juce::String referenceNameFor (const juce::String& path);

/** The offset part of the label: with a loudness offset, the value with one decimal and
    " LU", signed "+" unless it reads below zero (a negative value keeps its hyphen-minus,
    and one that rounds to 0.0 reads "+0.0 LU"); otherwise "fit". */
juce::String referenceOffsetText (bool offsetIsLoudness, float offsetDb);

/** "REF: " + name + two spaces + the offset text. */
juce::String referenceLabelText (const juce::String& name, bool offsetIsLoudness, float offsetDb);

/** The live loudness the reference is matched against: the short-term loudness while fewer
    than 100 gating blocks were measured, then the integrated loudness; a value not above
    -100 LUFS (or not a number) is unknown (-1000). */
float liveReferenceLoudness (float shortTermLufs, float integratedLufs, int gatedBlockCount) noexcept;

/** The live spectrum that the offset and the difference line read. */
struct LiveSpectrum
{
    const float* levelsDb = nullptr;   // binCount smoothed, untilted levels
    int binCount = 0;
    int fftLength = 0;
    double sampleRate = 48000.0;
};

/** The spectral fit: the mean, in double precision, of (live - reference) over the grid
    points that have a reference level and whose live level (the bin nearest the point's
    frequency) lies above floorDb; without such a point, the current offset. */
float spectralFitOffset (const float* referenceDb, const LiveSpectrum& live, float floorDb, float currentOffsetDb) noexcept;

/** The offset at which the reference is laid over the live curve. A new reference takes
    its first target at once; after that the offset glides 3 % of the way per frame. */
struct ReferenceOffset
{
    float db = 0.0f;
    bool valid = false;
    bool isLoudness = false;

    /** No reference: no offset. */
    void reset() noexcept;

    /** One frame towards a target. */
    void moveTowards (float targetDb, bool fromLoudness) noexcept;
};
