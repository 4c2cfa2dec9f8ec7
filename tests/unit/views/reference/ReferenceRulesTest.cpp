/*
 * Checks the calculations behind the reference curve with tables of inputs and expected results,
 * without opening an audio file. The frequency grid is the common base: level arrays hold one
 * value per grid point, and both the interpolated lookup and the spectral fit read them by
 * position on that grid. The other tests cover shapes, names, label text, the choice of live
 * loudness and the limits on file headers. Most cases are independent, but the offset and fit
 * tests change their data step by step, so the order of their checks matters.
 */
#include <gtest/gtest.h>

#include "views/reference/ReferenceAnalysis.h"
#include "views/reference/ReferenceRules.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();

    // The shape functions take octaves from 1 kHz, not Hz: 2000 Hz is 1, 500 Hz is -1 and 20 Hz is
    // about -5.64.
    float octavesOf (float hz) { return std::log2 (hz / 1000.0f); }
}

TEST (ReferenceRules, GridRunsFrom20HzTo20kHz)
{
    EXPECT_FLOAT_EQ (referenceGridFrequency (0), 20.0f);
    EXPECT_NEAR (referenceGridFrequency (511), 20000.0f, 0.01f);
    // Point i lies at 20 * 1000^(i / 511). The integer division 511 / 3 gives 170, hence the 170
    // in the exponent, and a frequency of about 199 Hz.
    EXPECT_NEAR (referenceGridFrequency (511 / 3), 20.0f * std::pow (1000.0f, 170.0f / 511.0f), 0.001f);
    // Equal steps on a logarithmic axis mean a constant ratio between neighbours, about 1.0136.
    for (int i = 1; i < referenceGridSize; ++i)
        ASSERT_NEAR (referenceGridFrequencies()[i] / referenceGridFrequencies()[i - 1], std::pow (1000.0f, 1.0f / 511.0f), 1e-5f);
}

// The shapes at the ends of the grid and at the points the curves are known by.
TEST (ReferenceRules, ShapeLevels)
{
    struct Case { int choice; float hz; float level; };
    // Choice 1 falls 3 dB per octave (5.644 x 3 = 16.932 at 20 Hz) and choice 2 falls 4.5 dB.
    // Choice 3 is not a straight line: a fall of 4 dB per octave matches it at 20 Hz, but it is
    // 3.5 dB higher at 1 kHz and about 2 dB higher at 16 kHz. Choice 0 and numbers outside the
    // range are flat at 0 dB.
    for (auto c : { Case { 1, 20.0f, 16.932f }, Case { 1, 20000.0f, -12.966f }, Case { 1, 1000.0f, 0.0f },
                    Case { 2, 20.0f, 25.397f }, Case { 2, 20000.0f, -19.449f }, Case { 2, 2000.0f, -4.5f },
                    Case { 3, 20.0f, 22.575f }, Case { 3, 20000.0f, -15.287f },
                    Case { 3, 1000.0f, 3.5f }, Case { 3, 16000.0f, -13.9988f },
                    Case { 0, 500.0f, 0.0f }, Case { 4, 500.0f, 0.0f }, Case { -1, 500.0f, 0.0f } })
        EXPECT_NEAR (referenceShapeLevel (c.choice, octavesOf (c.hz)), c.level, 0.001f) << c.choice << " at " << c.hz;

    EXPECT_EQ (referenceShapeName (0), "Off");
    EXPECT_EQ (referenceShapeName (2), "Natural");
    EXPECT_EQ (referenceShapeName (3), "Master");
    // Names clamp to the nearest valid choice, whereas the level of an out-of-range choice is 0:
    // number 4 is flat and does not follow "Master".
    EXPECT_EQ (referenceShapeName (9), "Master");
    EXPECT_EQ (referenceShapeName (-2), "Off");
}

// Between points the level is read on a straight line; outside the grid the end points hold.
TEST (ReferenceRules, LevelBetweenGridPoints)
{
    std::vector<float> levels (referenceGridSize);
    for (int i = 0; i < referenceGridSize; ++i)
        levels[(size_t) i] = (float) i;   // the level is the grid position

    // The geometric mean is the halfway point on the logarithmic grid, so the expected level is
    // 100.5.
    const float between = std::sqrt (referenceGridFrequency (100) * referenceGridFrequency (101));
    struct Case { float hz; float level; };
    // Zero, negative and NaN frequencies have no usable logarithm and must give the first point's
    // level. Infinity gives the last.
    for (auto c : { Case { 20.0f, 0.0f }, Case { 5.0f, 0.0f }, Case { 0.0f, 0.0f }, Case { -3.0f, 0.0f }, Case { notANumber, 0.0f },
                    Case { 20000.0f, 511.0f }, Case { 30000.0f, 511.0f }, Case { infinity, 511.0f },
                    Case { between, 100.5f }, Case { referenceGridFrequency (300), 300.0f } })
        EXPECT_NEAR (referenceLevelAt (levels.data(), c.hz), c.level, 0.01f) << c.hz;

    EXPECT_TRUE (isReferencePoint (-998.0f));
    // The limit itself does not count as a point; a level must lie above -999.
    EXPECT_FALSE (isReferencePoint (-999.0f));
    EXPECT_FALSE (isReferencePoint (noReferenceLevelDb));
}

TEST (ReferenceRules, FileExtensionsAndNames)
{
    for (auto* path : { "/a/song.wav", "/a/song.WAV", "/a/x.aif", "/a/x.AIFF", "/a/x.Flac", "/a/x.mp3", "/a/x.OGG" })
        EXPECT_TRUE (isReferenceFilePath (path)) << path;
    // Only the last extension counts, and it needs its dot: "song.wav.txt" and "wav" are both
    // refused.
    for (auto* path : { "/a/notes.txt", "/a/song.wav.txt", "/a/wav", "/a/x.m4a", "" })
        EXPECT_FALSE (isReferenceFilePath (path)) << path;

    // Cut at this platform's separator, then at the last dot unless it starts the name.
    struct Case { const char* path; const char* name; };
    // These names hold where the slash is the separator, so "a\b.wav" keeps its backslash. A final
    // dot is cut off with nothing after it.
    for (auto c : { Case { "/music/a b/song.WAV", "song" }, Case { "/music/a b/song", "song" },
                    Case { "/x/.hidden.wav", ".hidden" }, Case { "/x/.hidden", ".hidden" },
                    Case { "/x/take.2.final.flac", "take.2.final" }, Case { "/x/a\\b.wav", "a\\b" },
                    Case { "/x/trailing.", "trailing" }, Case { "plain", "plain" } })
        EXPECT_EQ (referenceNameFor (c.path), juce::String (c.name)) << c.path;
}

// The loudness offset keeps its hyphen-minus; a value shown as zero reads +0.0.
TEST (ReferenceRules, LabelText)
{
    struct Case { bool loudness; float offset; const char* text; };
    // Rounding -0.04 to one decimal would leave a negative zero, which must appear as +0.0.
    // Without loudness the text ends in "fit" and the offset's value is not shown.
    for (auto c : { Case { true, 4.0f, "REF: Pink  +4.0 LU" }, Case { true, 2.46f, "REF: Pink  +2.5 LU" },
                    Case { true, -3.24f, "REF: Pink  -3.2 LU" }, Case { true, -0.04f, "REF: Pink  +0.0 LU" },
                    Case { true, 0.0f, "REF: Pink  +0.0 LU" }, Case { true, -12.0f, "REF: Pink  -12.0 LU" },
                    Case { false, 7.5f, "REF: Pink  fit" }, Case { false, -7.5f, "REF: Pink  fit" } })
        EXPECT_EQ (referenceLabelText ("Pink", c.loudness, c.offset), juce::String (c.text)) << c.offset;
}

TEST (ReferenceRules, LiveLoudness)
{
    struct Case { float shortTerm, integrated; int blocks; float live; };
    // The short-term value is used up to 99 blocks and the integrated one from 100. The chosen
    // value must be above -100; otherwise the result is -1000, with no fallback to the other
    // value, as the cases with 5 and 150 blocks show.
    for (auto c : { Case { -10.0f, -14.0f, 0, -10.0f }, Case { -10.0f, -14.0f, 99, -10.0f },
                    Case { -10.0f, -14.0f, 100, -14.0f }, Case { -100.0f, -14.0f, 5, -1000.0f },
                    Case { -10.0f, -100.0f, 150, -1000.0f }, Case { -99.9f, -14.0f, 0, -99.9f },
                    Case { notANumber, -14.0f, 0, -1000.0f } })
        EXPECT_FLOAT_EQ (liveReferenceLoudness (c.shortTerm, c.integrated, c.blocks), c.live) << c.shortTerm << " " << c.blocks;
}

// The first target is taken at once, then 3 % of the way per frame; a reset forgets it.
TEST (ReferenceRules, OffsetJumpsThenGlides)
{
    ReferenceOffset offset;
    offset.moveTowards (4.0f, true);
    EXPECT_FLOAT_EQ (offset.db, 4.0f);
    EXPECT_TRUE (offset.valid);
    EXPECT_TRUE (offset.isLoudness);

    offset.moveTowards (6.0f, true);
    EXPECT_FLOAT_EQ (offset.db, 4.06f);
    // Switching from loudness to fit does not cause a jump: the offset glides on from 4.06 to
    // about 3.638.
    offset.moveTowards (-10.0f, false);
    EXPECT_NEAR (offset.db, 4.06f - 14.06f * 0.03f, 1e-5f);
    EXPECT_FALSE (offset.isLoudness);

    // Clearing the flag alone keeps the old offset, but the next target is taken whole. Had the
    // flag stayed set, this call would have given about 3.47 instead of -2.
    offset.valid = false;   // a new reference
    offset.moveTowards (-2.0f, false);
    EXPECT_FLOAT_EQ (offset.db, -2.0f);

    offset.reset();
    EXPECT_FLOAT_EQ (offset.db, 0.0f);
    EXPECT_FALSE (offset.valid);
    EXPECT_FALSE (offset.isLoudness);
}

// The fit averages live minus reference over the points with a live level above the floor.
TEST (ReferenceRules, SpectralFit)
{
    constexpr int fftLength = 8192, bins = 4096;
    constexpr double rate = 48000.0;
    std::vector<float> live ((size_t) bins, -30.0f);
    std::vector<float> reference ((size_t) referenceGridSize, -50.0f);
    // The spectrum refers to the data in live, so later edits show through without rebuilding it.
    // The vector must not be resized while it is in use.
    const LiveSpectrum spectrum { live.data(), bins, fftLength, rate };

    // The last two arguments are the floor and the current offset, which is returned when no point
    // can be used. Here each point gives -30 - (-50) = 20.
    EXPECT_FLOAT_EQ (spectralFitOffset (reference.data(), spectrum, -90.0f, 1.5f), 20.0f);

    // Points without a reference level are left out; so are live levels at or below the floor.
    for (int i = 0; i < 256; ++i)
        reference[(size_t) i] = noReferenceLevelDb;
    // Points 256 to 383 differ by 10 dB and points 384 to 511 by 30 dB. The halves are equal in
    // size, so the mean is 20.
    for (int i = 256; i < referenceGridSize; ++i)
        reference[(size_t) i] = i < 384 ? -40.0f : -60.0f;
    EXPECT_FLOAT_EQ (spectralFitOffset (reference.data(), spectrum, -90.0f, 1.5f), 20.0f);

    const float f384 = referenceGridFrequency (384);
    // Bins are about 5.9 Hz apart, and point 384 lies near 3593 Hz. Starting 2 % lower keeps
    // interpolation at that point from touching a louder bin. It also drops point 383, but the
    // points left all differ by 10 dB, so the mean is still 10.
    for (int k = 0; k < bins; ++k)
        if ((double) k * rate / fftLength > f384 * 0.98)
            live[(size_t) k] = -90.0f;
    EXPECT_FLOAT_EQ (spectralFitOffset (reference.data(), spectrum, -90.0f, 1.5f), 10.0f);

    // Nothing above the floor: the offset stays where it is.
    std::fill (live.begin(), live.end(), -120.0f);
    EXPECT_FLOAT_EQ (spectralFitOffset (reference.data(), spectrum, -90.0f, 1.5f), 1.5f);
}

// Every header value is checked before anything is sized from it.
TEST (ReferenceRules, HeaderLimits)
{
    struct Case { double rate; unsigned int channels; juce::int64 frames; bool accepted; };
    // Each refused case breaks one limit and meets the others, so it shows which check refused it.
    // The limits are inclusive: 8192 frames, 768000 Hz and 256 channels pass, while 8191, 768001
    // and 257 do not.
    for (auto c : { Case { 48000.0, 2, 8192, true }, Case { 48000.0, 2, 8191, false },
                    Case { 1.0, 1, 8192, true }, Case { 768000.0, 1, 8192, true },
                    Case { 768001.0, 1, 8192, false }, Case { 2147483647.0, 1, 1 << 20, false },
                    Case { 0.0, 1, 8192, false }, Case { -44100.0, 1, 8192, false },
                    Case { (double) notANumber, 1, 8192, false }, Case { (double) infinity, 1, 8192, false },
                    Case { 48000.0, 0, 8192, false }, Case { 48000.0, 256, 8192, true },
                    Case { 48000.0, 257, 8192, false }, Case { 48000.0, 32767, 131075, false },
                    Case { 48000.0, 4294967295u, 1 << 20, false }, Case { 48000.0, 1, -1, false } })
        EXPECT_EQ (ReferenceAnalysis::acceptsHeader (c.rate, c.channels, c.frames), c.accepted)
            << c.rate << " Hz, " << c.channels << " channels, " << c.frames << " frames";
}
