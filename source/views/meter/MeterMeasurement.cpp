/*
 * Reduces one block of samples to the dB levels the meter shows. When a focus band is chosen,
 * keepFocusBand has to filter each channel first, because measureFrame uses focusMode only to pick
 * the peak source. Every signal, including mid and side, is gathered by a LevelAccumulator, and
 * its linear results pass through meterDb, which sets the -60 floor. No state is kept between
 * calls.
 */
#include "views/meter/MeterMeasurement.h"

#include "engine/ChoiceIndices.h"
#include "views/shared/SignalRules.h"

#include <algorithm>
#include <cmath>

namespace
{
    /** Sum of squares, count and peak of the finite values fed to it. */
    struct LevelAccumulator
    {
        double sumOfSquares = 0.0;
        int count = 0;
        float peak = 0.0f;

        void add (float x) noexcept
        {
            if (! std::isfinite (x))
                return;
            sumOfSquares += (double) x * (double) x;
            ++count;
            peak = std::max (peak, std::abs (x));
        }

        // With no finite sample at all the RMS is 0, which avoids a division by zero and ends up
        // as -60 dB.
        SignalLevel level() const noexcept
        {
            SignalLevel l;
            l.peak = peak;
            l.rms = count > 0 ? (float) std::sqrt (sumOfSquares / (double) count) : 0.0f;
            return l;
        }
    };

    // The finite check keeps a bad processor peak out of the max in meterDb and the ballistics
    // after it.
    float peakSource (bool useProcessor, float processorPeak, float blockPeak) noexcept
    {
        return useProcessor && std::isfinite (processorPeak) ? processorPeak : blockPeak;
    }
}

float meterDb (float linear) noexcept
{
    // The negated test also catches NaN, which would pass a plain "linear <= 0" check.
    if (! (linear > 0.0f))
        return -60.0f;
    // 0.5 gives about -6.02 dB, while 0.0001 gives -80 and is raised to -60.
    return std::max (20.0f * std::log10 (linear), -60.0f);
}

float kScaleOffsetDb (int meterScale) noexcept
{
    switch (meterScale)
    {
        case 1:  return 20.0f;
        case 2:  return 14.0f;
        case 3:  return 12.0f;
        default: return 0.0f;
    }
}

bool usesProcessorPeaks (int channelMode, int focusMode) noexcept
{
    // Left and right peaks alone do not determine the peak of their sum or difference, so Mid and
    // Side need the block's own.
    return focusMode == FocusBand::full && channelMode != ChannelMode::mid && channelMode != ChannelMode::side;
}

SignalLevel measureSignal (const float* samples, int numSamples) noexcept
{
    LevelAccumulator acc;
    for (int i = 0; i < numSamples; ++i)
        acc.add (samples[i]);
    return acc.level();
}

MeterMeasurement measureFrame (const float* left, const float* right, int numSamples,
                               int channelMode, int focusMode,
                               float processorPeakLeft, float processorPeakRight) noexcept
{
    MeterMeasurement m;
    const bool processorPeaks = usesProcessorPeaks (channelMode, focusMode);

    if (channelMode == ChannelMode::stereo)
    {
        LevelAccumulator l, r, mid, side;
        for (int i = 0; i < numSamples; ++i)
        {
            // A non-finite sample in one channel makes both sums non-finite, so mid and side skip
            // that frame while the other channel still counts it.
            const float a = left[i], b = right[i];
            l.add (a);
            r.add (b);
            mid.add ((a + b) * 0.5f);
            side.add ((a - b) * 0.5f);
        }

        const auto levelL = l.level(), levelR = r.level(), levelMid = mid.level(), levelSide = side.level();
        m.meterCount = 2;
        m.labels[0] = 'L';
        m.labels[1] = 'R';
        m.rmsDb[0] = meterDb (levelL.rms);
        m.rmsDb[1] = meterDb (levelR.rms);
        m.peakDb[0] = meterDb (peakSource (processorPeaks, processorPeakLeft, levelL.peak));
        m.peakDb[1] = meterDb (peakSource (processorPeaks, processorPeakRight, levelR.peak));
        // Averaged as linear values before the dB step: RMS values of 1 and 0 give 0.5, about -6
        // dB, where averaging 0 and -60 dB would give -30.
        m.meanRmsDb = meterDb ((levelL.rms + levelR.rms) * 0.5f);
        m.midRmsDb = meterDb (levelMid.rms);
        m.sideRmsDb = meterDb (levelSide.rms);
        m.midPeakDb = meterDb (levelMid.peak);
        m.sidePeakDb = meterDb (levelSide.peak);
        return m;
    }

    m.meterCount = 1;
    LevelAccumulator acc;

    if (channelMode == ChannelMode::mid || channelMode == ChannelMode::side)
    {
        // For left 0.8 and right 0.2, mid is 0.5 and side is 0.3.
        const float sign = channelMode == ChannelMode::mid ? 1.0f : -1.0f;
        for (int i = 0; i < numSamples; ++i)
            acc.add ((left[i] + sign * right[i]) * 0.5f);
        m.labels[0] = channelMode == ChannelMode::mid ? 'M' : 'S';
        const auto level = acc.level();
        m.rmsDb[0] = meterDb (level.rms);
        m.peakDb[0] = meterDb (level.peak);
        return m;
    }

    const bool isLeft = channelMode == ChannelMode::left;
    const float* samples = isLeft ? left : right;
    for (int i = 0; i < numSamples; ++i)
        acc.add (samples[i]);
    const auto level = acc.level();
    m.labels[0] = isLeft ? 'L' : 'R';
    m.rmsDb[0] = meterDb (level.rms);
    m.peakDb[0] = meterDb (peakSource (processorPeaks, isLeft ? processorPeakLeft : processorPeakRight, level.peak));
    return m;
}

void keepFocusBand (float* samples, int numWarmUp, int numSamples, double sampleRate, int focusMode) noexcept
{
    // A fresh split per call means the two channels never share filter state, and the warm-up has
    // to be run again each time.
    auto split = BandSplit::forRate (sampleRate);

    // The output is dropped here; only the filter state matters, and the warm-up samples
    // themselves stay unfiltered, so measuring has to start at samples + numWarmUp.
    for (int i = 0; i < numWarmUp; ++i)
        if (std::isfinite (samples[i]))
            split.process (samples[i]);

    float* block = samples + numWarmUp;
    for (int i = 0; i < numSamples; ++i)
        if (std::isfinite (block[i]))
            block[i] = split.processFocus (block[i], focusMode);
}
