#pragma once

#include "views/reference/ReferenceRules.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>

/** The average spectrum and the loudness of an audio file, for the reference curve.

    The file is read in blocks of 8192 frames (at most 6000 of them; frames after the last
    whole block are not used). Each block's channels are averaged, Hann-windowed and
    transformed; the mean magnitude of every bin over the blocks is read at the 512 grid
    frequencies as a level in dB (at least -120, comparable with the spectrum's own
    levels), and a loudness meter of its own measures the first two channels. */
struct ReferenceAnalysis
{
    static constexpr int blockSize = 8192;
    static constexpr int maxBlocks = 6000;

    /** The limits a reader's header must meet before anything is sized from it: a rate in
        (0, 768000] Hz (the loudness meter's own ceiling), 1..256 channels, a read buffer of
        at most 64 MB, and one whole block of frames. */
    static constexpr double maxSampleRate = 768000.0;
    static constexpr unsigned int maxChannels = 256;
    static constexpr juce::int64 maxBufferBytes = 64 * 1024 * 1024;

    /** True when a header with these values may be analysed. */
    static bool acceptsHeader (double sampleRate, unsigned int numChannels, juce::int64 lengthInSamples) noexcept;

    /** Reads and analyses the whole reader. False, with this analysis unchanged, for a
        header that acceptsHeader refuses or when not even the first block can be read; a
        read that fails later ends the analysis with the blocks read before it. */
    bool analyse (juce::AudioFormatReader& reader);

    std::array<float, referenceGridSize> levelsDb {};
    /** The integrated loudness, or unknown when no gating block was measured (silence). */
    float loudnessLufs = unknownLoudnessLufs;
    /** The blocks the curve is made of. */
    int blocks = 0;
};
