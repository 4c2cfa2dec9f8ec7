/*
 * Turns an audio file into average levels on the reference grid and one loudness value. The header
 * is checked first, then each block goes both to the loudness meter and, mixed to mono, through
 * the window and the transform into a running sum per bin. After the last block the sums are
 * divided by the number of blocks and read between bins at the grid frequencies. The result
 * members are written only after at least one block was read, so a failure leaves them as they
 * were.
 */
#include "views/reference/ReferenceAnalysis.h"

#include "engine/loudness/LoudnessMeter.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
    constexpr int fftOrder = 13;
    constexpr int binCount = ReferenceAnalysis::blockSize / 2;

    /** Non-finite samples (a broken float file) count as silence, so that one of them
        cannot turn a whole block's spectrum and the loudness into NaN. */
    void silenceNonFinite (float* samples, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
            if (! std::isfinite (samples[i]))
                samples[i] = 0.0f;
    }
}

bool ReferenceAnalysis::acceptsHeader (double sampleRate, unsigned int numChannels, juce::int64 lengthInSamples) noexcept
{
    // Written as a negated range so that a NaN rate, which fails both comparisons, is refused too.
    if (! (sampleRate > 0.0 && sampleRate <= maxSampleRate))
        return false;
    if (numChannels < 1 || numChannels > maxChannels)
        return false;
    // The product is formed in 64 bits; 256 channels need 256 * 8192 * 4 bytes, or 8 MB.
    if ((juce::int64) numChannels * blockSize * (juce::int64) sizeof (float) > maxBufferBytes)
        return false;
    return lengthInSamples >= blockSize;
}

bool ReferenceAnalysis::analyse (juce::AudioFormatReader& reader)
{
    // Every header value is checked before anything is sized from it.
    if (! acceptsHeader (reader.sampleRate, reader.numChannels, reader.lengthInSamples))
        return false;

    const double rate = reader.sampleRate;
    const int channels = (int) reader.numChannels;
    const bool stereo = channels >= 2;

    // The channels lie one after another in a single block of memory, so one call can silence the
    // non-finite samples of all of them. The audio buffer refers to this memory without owning it.
    std::vector<float> samples ((size_t) channels * blockSize, 0.0f);
    std::vector<float*> channelPointers ((size_t) channels);
    for (int c = 0; c < channels; ++c)
        channelPointers[(size_t) c] = samples.data() + (size_t) c * blockSize;
    juce::AudioBuffer<float> buffer (channelPointers.data(), channels, blockSize);

    juce::dsp::FFT fft (fftOrder);
    const juce::dsp::WindowingFunction<float> window ((size_t) blockSize, juce::dsp::WindowingFunction<float>::hann, true);
    std::vector<float> transform ((size_t) (2 * blockSize), 0.0f);
    std::vector<double> accumulator ((size_t) binCount, 0.0);

    auto meter = std::make_unique<LoudnessMeter>();
    meter->truePeakEnabled = 0;
    meter->prepare (rate);

    int blocksRead = 0;
    for (juce::int64 start = 0; blocksRead < maxBlocks && start + blockSize <= reader.lengthInSamples; start += blockSize)
    {
        if (! reader.read (&buffer, 0, blockSize, start, true, stereo))
            break;
        silenceNonFinite (samples.data(), channels * blockSize);

        meter->process (channelPointers[0], stereo ? channelPointers[1] : nullptr, blockSize);

        // The mean of the channels, windowed, in the first half of the transform buffer.
        float* data = transform.data();
        // The transform works in the whole double-length buffer, so the upper half still holds
        // leftovers of the previous block.
        std::fill (transform.begin() + blockSize, transform.end(), 0.0f);
        std::copy (channelPointers[0], channelPointers[0] + blockSize, data);
        for (int c = 1; c < channels; ++c)
            juce::FloatVectorOperations::add (data, channelPointers[(size_t) c], blockSize);
        if (channels > 1)
            juce::FloatVectorOperations::multiply (data, 1.0f / (float) channels, blockSize);
        window.multiplyWithWindowingTable (data, (size_t) blockSize);

        fft.performFrequencyOnlyForwardTransform (data, true);
        // The window is normalised to a mean of 1, so a full-scale sine on a bin has magnitude
        // 4096, half the block; dividing by that makes it 1, or 0 dB.
        for (int k = 0; k < binCount; ++k)
            accumulator[(size_t) k] += (double) data[k] / (double) binCount;
        ++blocksRead;
    }

    if (blocksRead == 0)
        return false;

    const float* frequencies = referenceGridFrequencies();
    for (int i = 0; i < referenceGridSize; ++i)
    {
        const double p = (double) frequencies[i] * blockSize / rate;
        // At 48000 Hz, 1000 Hz falls at bin position 170.67, so bins 170 and 171 are mixed with u
        // = 0.67. The lower bin stays within 1 and binCount - 2: this leaves out the DC bin and
        // keeps b + 1 inside the accumulator. Beyond either end u is limited and the end bin's
        // level is held.
        const int b = p > 1.0 ? (p < binCount - 2.0 ? (int) p : binCount - 2) : 1;
        const double u = juce::jlimit (0.0, 1.0, p - b);
        const double m = ((1.0 - u) * accumulator[(size_t) b] + u * accumulator[(size_t) b + 1]) / blocksRead;
        // A mean of zero has no logarithm and goes straight to the floor.
        levelsDb[(size_t) i] = m > 0.0 ? (float) std::max (20.0 * std::log10 (m), -120.0) : -120.0f;
    }

    loudnessLufs = meter->gatedBlockCount.load() > 0 ? meter->integratedLufs.load() : unknownLoudnessLufs;
    blocks = blocksRead;
    return true;
}
