#include <gtest/gtest.h>

#include "tests/support/ReferenceFixtures.h"
#include "views/reference/ReferenceAnalysis.h"
#include "views/reference/ReferenceCurve.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

using ReferenceFixtures::ScratchFolder;

namespace
{
    constexpr int block = ReferenceAnalysis::blockSize;

    /** The level a unit impulse in the middle of every block gives at every grid point:
        the windowed impulse (the Hann table scaled to sum 8192 is about 2 there) over
        4096, in dB: 20 log10 (1 / 2048) = -66.226 dB. */
    constexpr float unitImpulseDb = -66.226f;

    /** A reader of any header that serves an impulse of a given amplitude in the middle
        of each block, and fails every read from one block on. */
    class StubReader : public juce::AudioFormatReader
    {
    public:
        StubReader (double rate, unsigned int channels, juce::int64 frames)
            : juce::AudioFormatReader (nullptr, "Stub")
        {
            sampleRate = rate;
            numChannels = channels;
            lengthInSamples = frames;
            bitsPerSample = 32;
            usesFloatingPointData = true;
        }

        bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                          juce::int64 startSampleInFile, int numSamples) override
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const juce::int64 frame = startSampleInFile + i;
                const int index = (int) (frame / block);
                if (index >= failFromBlock)
                    return false;
                const float value = frame % block == block / 2 && index < (int) amplitudes.size() ? amplitudes[(size_t) index] : 0.0f;
                for (int c = 0; c < numDestChannels; ++c)
                    if (destChannels[c] != nullptr)
                        reinterpret_cast<float*> (destChannels[c])[startOffsetInDestBuffer + i] = value;
            }
            return true;
        }

        std::vector<float> amplitudes;
        int failFromBlock = INT_MAX;
    };

    std::vector<float> impulses (int frames, std::initializer_list<int> positions)
    {
        std::vector<float> s ((size_t) frames, 0.0f);
        for (int p : positions)
            s[(size_t) p] = 1.0f;
        return s;
    }

    /** What the curve held before an attempt that must change nothing. */
    struct Snapshot
    {
        explicit Snapshot (const ReferenceCurve& c)
            : levels (c.levelsDb), active (c.active), loudness (c.loudnessLufs), name (c.name) {}

        void expectSame (const ReferenceCurve& c, const juce::String& what) const
        {
            EXPECT_EQ (c.levelsDb, levels) << what;
            EXPECT_EQ (c.active, active) << what;
            EXPECT_EQ (c.loudnessLufs, loudness) << what;
            EXPECT_EQ (c.name, name) << what;
        }

        std::vector<float> levels;
        bool active;
        float loudness;
        juce::String name;
    };

    void expectFlat (const ReferenceCurve& curve, float level, const juce::String& what)
    {
        const auto [low, high] = std::minmax_element (curve.levelsDb.begin(), curve.levelsDb.end());
        EXPECT_NEAR (*low, level, 0.01f) << what;
        EXPECT_NEAR (*high, level, 0.01f) << what;
    }
}

// Unit impulses in the middle of both blocks: the same level at every grid point, and
// no loudness (the file is shorter than one 400 ms gating block). A second channel that
// is silent halves the mean; samples that are not numbers count as silence.
TEST (ReferenceFile, ImpulsesGiveOneLevelEverywhere)
{
    ScratchFolder scratch;
    const auto both = impulses (2 * block, { block / 2, block + block / 2 });
    auto broken = both;
    broken[100] = std::numeric_limits<float>::quiet_NaN();
    broken[block + 7] = std::numeric_limits<float>::infinity();

    struct Case { const char* name; std::vector<std::vector<float>> channels; float level; };
    for (const auto& c : { Case { "mono.wav", { both }, unitImpulseDb },
                           Case { "stereo.wav", { both, std::vector<float> (both.size(), 0.0f) }, unitImpulseDb - 6.0206f },
                           Case { "broken.wav", { broken }, unitImpulseDb } })
    {
        const auto file = scratch.file (c.name);
        ASSERT_TRUE (ReferenceFixtures::writeWav (file, 48000.0, c.channels));

        ReferenceCurve curve;
        ASSERT_TRUE (curve.loadFromFile (file)) << c.name;
        EXPECT_TRUE (curve.active);
        expectFlat (curve, c.level, c.name);
        EXPECT_EQ (curve.loudnessLufs, -1000.0f) << c.name;
        EXPECT_EQ (curve.name, file.getFileNameWithoutExtension());
    }
}

// A 2 s sine at 1 kHz reads the same level through every registered format.
TEST (ReferenceFile, EveryFormatReadsTheSameSine)
{
    ScratchFolder scratch;
    constexpr double rate = 48000.0;
    const auto tone = ReferenceFixtures::sine (96000, 1000.0, rate, 0.5f);
    const std::vector<std::vector<float>> stereo { tone, tone };

    juce::AiffAudioFormat aiff;
    juce::FlacAudioFormat flac;
    juce::OggVorbisAudioFormat ogg;

    ASSERT_TRUE (ReferenceFixtures::writeWav (scratch.file ("tone.wav"), rate, stereo));
    ASSERT_TRUE (ReferenceFixtures::writeAudio (aiff, scratch.file ("tone.aif"), rate, stereo, 24));
    ASSERT_TRUE (ReferenceFixtures::writeAudio (aiff, scratch.file ("tone.AIFF"), rate, stereo, 16));
    ASSERT_TRUE (ReferenceFixtures::writeAudio (flac, scratch.file ("tone.flac"), rate, stereo, 24));
    ASSERT_TRUE (ReferenceFixtures::writeAudio (ogg, scratch.file ("tone.ogg"), rate, stereo, 16, 8));
    ASSERT_TRUE (ReferenceFixtures::writeMp3 (scratch.file ("tone.mp3"), rate, stereo));

    ReferenceCurve wav;
    ASSERT_TRUE (wav.loadFromFile (scratch.file ("tone.wav")));
    const float toneDb = wav.levelAt (1000.0f);
    EXPECT_GT (toneDb, -20.0f);   // the grid points next to 1 kHz lie about a bin off the tone
    EXPECT_LT (wav.levelAt (100.0f), toneDb - 60.0f);
    EXPECT_GT (wav.loudnessLufs, -20.0f);   // a 2 s tone has gating blocks
    EXPECT_LT (wav.loudnessLufs, -1.0f);

    for (auto* name : { "tone.aif", "tone.AIFF", "tone.flac", "tone.ogg", "tone.mp3" })
    {
        ReferenceCurve curve;
        ASSERT_TRUE (curve.loadFromFile (scratch.file (name))) << name;
        EXPECT_NEAR (curve.levelAt (1000.0f), toneDb, 0.5f) << name;
        EXPECT_NEAR (curve.loudnessLufs, wav.loudnessLufs, 0.5f) << name;
        EXPECT_EQ (curve.name, "tone");
    }
}

// A file that cannot be used leaves the curve as it was.
TEST (ReferenceFile, RefusedFilesChangeNothing)
{
    ScratchFolder scratch;
    ASSERT_TRUE (ReferenceFixtures::writeWav (scratch.file ("short.wav"), 48000.0, { std::vector<float> (5000, 0.25f) }));
    ASSERT_TRUE (scratch.file ("notes.txt").replaceWithText ("not audio"));
    ASSERT_TRUE (scratch.file ("fake.wav").replaceWithText ("RIFF, but not really"));

    // Forged 108-byte headers: a rate far above any device, and more channels than any
    // file needs (65535 reads as 4294967295 channels).
    struct Forged { const char* name; uint16_t channels; uint32_t rate; };
    for (auto f : { Forged { "rate.wav", 1, 2147483647u }, Forged { "c257.wav", 257, 48000 },
                    Forged { "c32767.wav", 32767, 48000 }, Forged { "c65535.wav", 65535, 48000 } })
        ASSERT_TRUE (ReferenceFixtures::writeForgedWav (scratch.file (f.name), f.channels, f.rate, 0xFFFFFFFFu));

    ReferenceCurve curve;
    curve.setShape (2);
    const Snapshot before (curve);

    for (auto* name : { "short.wav", "notes.txt", "fake.wav", "missing.wav", "rate.wav", "c257.wav", "c32767.wav", "c65535.wav" })
    {
        EXPECT_FALSE (curve.loadFromFile (scratch.file (name))) << name;
        before.expectSame (curve, name);
    }
}

// Forged headers within the limits load: 1 Hz, and 256 channels (the missing data reads
// as silence).
TEST (ReferenceFile, ForgedHeadersWithinTheLimitsLoad)
{
    ScratchFolder scratch;
    ASSERT_TRUE (ReferenceFixtures::writeForgedWav (scratch.file ("slow.wav"), 1, 1, 2 * 2 * block));
    ASSERT_TRUE (ReferenceFixtures::writeForgedWav (scratch.file ("wide.wav"), 256, 48000, 256 * 2 * 2 * block));

    for (auto* name : { "slow.wav", "wide.wav" })
    {
        ReferenceCurve curve;
        EXPECT_TRUE (curve.loadFromFile (scratch.file (name))) << name;
        EXPECT_TRUE (curve.active) << name;
    }
}

// The extension test ignores letter case; the name loses only its extension.
TEST (ReferenceFile, NamesFromTheFile)
{
    ScratchFolder scratch;
    const std::vector<std::vector<float>> audio { impulses (block, { block / 2 }) };
    struct Case { const char* file; const char* name; };
    for (auto c : { Case { "song.WAV", "song" }, Case { ".hidden.wav", ".hidden" }, Case { "a b.c.Wav", "a b.c" } })
    {
        ASSERT_TRUE (ReferenceFixtures::writeWav (scratch.file (c.file), 44100.0, audio));
        ReferenceCurve curve;
        ASSERT_TRUE (curve.loadFromFile (scratch.file (c.file))) << c.file;
        EXPECT_EQ (curve.name, juce::String (c.name));
    }
}

// Headers that no real file gives: refused before anything is read or sized.
TEST (ReferenceFile, ReaderHeadersOutsideTheLimitsAreRefused)
{
    struct Case { double rate; unsigned int channels; };
    for (auto c : { Case { 0.0, 2 }, Case { 768001.0, 2 }, Case { std::numeric_limits<double>::quiet_NaN(), 2 }, Case { 48000.0, 0 } })
    {
        StubReader reader (c.rate, c.channels, 4 * block);
        reader.amplitudes = { 1.0f, 1.0f, 1.0f, 1.0f };
        reader.failFromBlock = 0;   // any read would fail the test below
        ReferenceCurve curve;
        curve.setShape (1);
        const Snapshot before (curve);
        EXPECT_FALSE (curve.loadFromReader (reader, "stub")) << c.rate << " Hz, " << c.channels;
        before.expectSame (curve, "stub");
    }
}

// A read that fails ends the analysis: the curve is made of the blocks before it, and a
// reader that fails at once changes nothing.
TEST (ReferenceFile, AFailedReadEndsTheBlocks)
{
    StubReader reader (48000.0, 2, 5 * block);
    reader.amplitudes = { 1.0f, 3.0f, 9.0f, 9.0f, 9.0f };
    reader.failFromBlock = 2;

    ReferenceAnalysis analysis;
    ASSERT_TRUE (analysis.analyse (reader));
    EXPECT_EQ (analysis.blocks, 2);
    const float expected = unitImpulseDb + 20.0f * std::log10 ((1.0f + 3.0f) / 2.0f);
    for (float level : analysis.levelsDb)
        ASSERT_NEAR (level, expected, 0.01f);

    ReferenceCurve curve;
    curve.setShape (3);
    const Snapshot before (curve);
    reader.failFromBlock = 0;
    EXPECT_FALSE (curve.loadFromReader (reader, "stub"));
    before.expectSame (curve, "failing at once");
}

// At most 6000 blocks are read, and only whole blocks.
TEST (ReferenceFile, OnlyWholeBlocksUpTo6000)
{
    StubReader partial (48000.0, 1, 3 * block - 1);
    partial.amplitudes = { 1.0f, 1.0f, 100.0f };
    ReferenceAnalysis analysis;
    ASSERT_TRUE (analysis.analyse (partial));
    EXPECT_EQ (analysis.blocks, 2);
    EXPECT_NEAR (analysis.levelsDb[200], unitImpulseDb, 0.01f);

    StubReader longFile (48000.0, 1, (juce::int64) 7000 * block);
    ASSERT_TRUE (analysis.analyse (longFile));
    EXPECT_EQ (analysis.blocks, 6000);
}
