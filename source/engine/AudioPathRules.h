#pragma once
#include "engine/ChoiceIndices.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <limits>

/** The small rules of the processor's audio path, kept apart so tests drive them directly. */
namespace AudioPathRules
{
    /** 10^(dB / 20) above -100 dB, else 0 (the framework's default floor). */
    inline float decibelsToGain (float decibels) noexcept
    {
        return juce::Decibels::decibelsToGain (decibels);
    }

    /** The highest absolute finite sample of a block (0 for an empty block). */
    inline float blockPeak (const float* samples, int numSamples) noexcept
    {
        // A NaN or infinity from a faulty source would hold the level (0.85 x inf is inf)
        // for good: such samples are left out.
        float peak = 0.0f;
        for (int i = 0; i < numSamples; ++i)
            if (const float a = std::abs (samples[i]); a <= std::numeric_limits<float>::max())
                peak = std::max (peak, a);
        return peak;
    }

    /** A peak level after one block: the block's peak or 0.85 times the old level. */
    inline float decayPeak (float previous, float blockPeakValue) noexcept
    {
        return std::max (blockPeakValue, 0.85f * previous);
    }

    /** The monitoring channel mode applied in place to a stereo pair:
        1 Mid, 2 Side, 3 Left, 4 Right; anything else leaves the pair as it is. */
    inline void applyChannelMode (float* left, float* right, int numSamples, int mode) noexcept
    {
        switch (mode)
        {
            case ChannelMode::mid:
                for (int i = 0; i < numSamples; ++i)
                    left[i] = right[i] = (left[i] + right[i]) * 0.5f;
                break;
            case ChannelMode::side:
                for (int i = 0; i < numSamples; ++i)
                {
                    const float s = (left[i] - right[i]) * 0.5f;
                    left[i] = s;
                    right[i] = -s;
                }
                break;
            case ChannelMode::left:
                std::copy (left, left + numSamples, right);
                break;
            case ChannelMode::right:
                std::copy (right, right + numSamples, left);
                break;
            default:
                break;
        }
    }

    /** The ring's minimum size for a block size: four of the largest blocks, at least 524288. */
    inline int ringSizeFor (int maximumBlockSize) noexcept
    {
        return std::max (4 * std::max (0, maximumBlockSize), 524288);
    }
}
