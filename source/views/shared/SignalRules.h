#pragma once

#include "engine/ChoiceIndices.h"

#include <cmath>

/** The signal rules the views share: the one signal that the spectrum, the spectrogram
    and the oscilloscope show, the focus band split of the oscilloscope, the level meter
    and the goniometer, and the envelope follower. */

/** The shown sample for a "channelMode" index: Side (L - R) / 2, Left L, Right R,
    Stereo, Mid and anything else (L + R) / 2. */
inline float mixForChannelMode (int channelMode, float left, float right) noexcept
{
    switch (channelMode)
    {
        case ChannelMode::side:  return (left - right) * 0.5f;
        case ChannelMode::left:  return left;
        case ChannelMode::right: return right;
        default: return (left + right) * 0.5f;
    }
}

/** The coefficient of a one-pole low-pass at frequency hz: 1 - exp(-2 pi f / rate),
    computed in double and rounded to float. */
inline float onePoleCoefficient (double sampleRate, double hz) noexcept
{
    return (float) (1.0 - std::exp (-2.0 * 3.14159265358979323846 * hz / sampleRate));
}

/** state += (input - state) * (input > state ? attack : release); returns the new state. */
inline float followEnvelope (float attack, float release, float& state, float input) noexcept
{
    state += (input - state) * (input > state ? attack : release);
    return state;
}

/** The focus band split: two one-pole low-passes at 200 Hz and 2 kHz give
    low = the 200 Hz low-pass, mid = the 2 kHz low-pass minus it, high = the sample
    minus the 2 kHz low-pass; the three add up to the sample. */
struct BandSplit
{
    struct Bands { float low, mid, high; };

    float a200 = 0.0f, a2k = 0.0f;
    float lp200 = 0.0f, lp2k = 0.0f;

    static BandSplit forRate (double sampleRate) noexcept
    {
        BandSplit b;
        b.a200 = onePoleCoefficient (sampleRate, 200.0);
        b.a2k = onePoleCoefficient (sampleRate, 2000.0);
        return b;
    }

    Bands process (float x) noexcept
    {
        lp200 += (x - lp200) * a200;
        lp2k += (x - lp2k) * a2k;
        return { lp200, lp2k - lp200, x - lp2k };
    }

    /** The band a focus keeps: 1 low, 2 mid, any other non-zero focus high. */
    float processFocus (float x, int focus) noexcept
    {
        const auto b = process (x);
        return focus == FocusBand::low ? b.low : (focus == FocusBand::mid ? b.mid : b.high);
    }

    /** Runs the low-passes over the samples just before a block, so that the block starts
        with settled filters instead of the step from 0 that a block beginning at any phase
        would give. */
    void warmUp (const float* samples, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
            process (samples[i]);
    }

    /** The warm-up length: 20 ms, 25 time constants of the slower (200 Hz) low-pass, so the
        starting step has decayed by about e^-25 before the block begins. */
    static int warmUpSamples (double sampleRate) noexcept
    {
        return (int) std::ceil (0.02 * sampleRate);
    }
};
