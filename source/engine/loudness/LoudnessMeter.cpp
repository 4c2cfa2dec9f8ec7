/*
 * Turns blocks of samples into loudness readings. Each call of process cuts its input into short
 * stretches; measureRun filters a stretch, adds its power to two ring windows and feeds the
 * true-peak interpolator. Completed 100 ms steps of a full window go into one of two histograms,
 * from which integrated loudness and loudness range are recomputed. The current window levels and
 * their maxima are published once at the end of each call. prepare must come first, since until
 * then the rings are empty and process returns at once.
 */
#include "engine/loudness/LoudnessMeter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
    constexpr double pi = 3.14159265358979323846;

    /** A sample as double; NaN and infinities measure as silence, so that one bad sample
        cannot poison the filter states and every reading after it. */
    inline double finiteOrZero (float v) noexcept
    {
        // The comparison is false for NaN as well as for infinities, so one test catches both.
        return std::abs (v) <= FLT_MAX ? (double) v : 0.0;
    }

    /** One transposed direct-form II biquad step; z holds z1, z2. */
    inline double biquad (const LoudnessMeter::Biquad& c, double* z, double x) noexcept
    {
        // The order matters: y needs the old z[0], and z[0] must take the old z[1] before that is
        // overwritten on the next line.
        const double y = c[0] * x + z[0];
        z[0] = c[1] * x - c[3] * y + z[1];
        z[1] = c[2] * x - c[4] * y;
        return y;
    }

    inline double loudnessOf (double meanPower) noexcept
    {
        // The 1e-12 keeps the logarithm finite: pure silence reads about -120.7 instead of minus
        // infinity, well below the -70 gate.
        return 10.0 * std::log10 (meanPower + 1e-12) - 0.691;
    }
}

double besselI0 (double x) noexcept
{
    const double quarterSquare = x * x / 4.0;
    double sum = 1.0;
    double term = 1.0;

    // Each term comes from the one before, so no factorial is ever formed. For x = 9 the factor is
    // 20.25 / k^2: terms grow up to k = 4 and shrink from k = 5.
    for (int k = 1; k <= 29; ++k)
    {
        term *= quarterSquare / ((double) k * (double) k);
        sum += term;
        if (term < 1e-14 * sum)
            break;
    }

    return sum;
}

// The zeros are needed: during the first pass the slots about to be overwritten must read 0,
// matching a previous pass total of 0.
void LoudnessMeter::PowerWindow::reset (int newLength, int newStep)
{
    passSums.assign ((size_t) newLength, 0.0);
    length = newLength;
    step = newStep;
    pos = fill = stepCount = 0;
    passSum = previousPassTotal = overwrittenSum = sum = 0.0;
}

// Closes a stretch that must not run past the ring's end. With length 4 and a first pass of powers
// 1, 1, 1, 1, the slots hold 1, 2, 3, 4 and the total is 4. Writing 3, 3 next gives a pass sum of
// 6 and overwrites slot 1, which held 2, so the window is 6 + (4 - 2) = 8, that is 1 + 1 + 3 + 3.
void LoudnessMeter::PowerWindow::finishRun (int numWritten, double newPassSum, double overwrittenAtEnd) noexcept
{
    pos += numWritten;
    fill = std::min (length, fill + numWritten);
    passSum = newPassSum;
    overwrittenSum = overwrittenAtEnd;

    if (pos == length)
    {
        // The pass is complete: the window is exactly this pass, and the next one starts from 0.
        pos = 0;
        previousPassTotal = passSum;
        passSum = 0.0;
        overwrittenSum = 0.0;
    }

    // Also right after a wrap: passSum and overwrittenSum are then 0, and the sum is the pass just
    // completed.
    sum = passSum + (previousPassTotal - overwrittenSum);
}

// The sections start as pass-throughs until prepare designs them. The bin tables do not depend on
// the sample rate, so they are filled once here.
LoudnessMeter::LoudnessMeter()
    : shelfCoeffs { 1.0, 0.0, 0.0, 0.0, 0.0 },
      highPassCoeffs { 1.0, 0.0, 0.0, 0.0, 0.0 }
{
    for (int i = 0; i < integratedBins; ++i)
    {
        binLevel[(size_t) i] = -70.0 + 0.1 * i;
        binPower[(size_t) i] = std::pow (10.0, (-70.0 + 0.1 * i + 0.691) / 10.0);
    }
}

void LoudnessMeter::prepare (double sampleRate)
{
    // Host rates only; anything unusable falls back instead of sizing absurd windows.
    double fs = std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : 48000.0;
    fs = std::min (fs, 768000.0);

    // K-weighting for this very rate, from the analogue prototype of BS.1770's two stages
    // through the bilinear transform: at 48 kHz this gives BS.1770's published coefficients,
    // so a 1 kHz sine reads as the standard (and EBU Tech 3341) expects at every rate.
    // First a high shelf of +4 dB above about 1.7 kHz ...
    {
        // The tangent pre-warps the corner frequency, so that the bilinear transform puts it at
        // the intended place at every usual rate.
        const double K = std::tan (3.14159265358979323846 * 1681.974450955533 / fs);
        const double Q = 0.7071752369554196;
        const double Vh = std::pow (10.0, 3.999843853973347 / 20.0);
        const double Vb = std::pow (Vh, 0.4996667741545416);
        const double a0 = 1.0 + K / Q + K * K;
        // In the order b0, b1, b2, a1, a2. The gain is 1 at DC and Vh, about 1.585, at the top of
        // the band.
        shelfCoeffs = { (Vh + Vb * K / Q + K * K) / a0,
                        2.0 * (K * K - Vh) / a0,
                        (Vh - Vb * K / Q + K * K) / a0,
                        2.0 * (K * K - 1.0) / a0,
                        (1.0 - K / Q + K * K) / a0 };
    }

    // ... then a second-order high-pass at about 38 Hz.
    {
        const double K = std::tan (3.14159265358979323846 * 38.13547087602444 / fs);
        const double Q = 0.5003270373238773;
        const double a0 = 1.0 + K / Q + K * K;
        // The numerator is not divided by a0: it sums to 0, which blocks DC, and leaves a passband
        // gain of a0, about 1.005 at 48 kHz.
        highPassCoeffs = { 1.0, -2.0, 1.0, 2.0 * (K * K - 1.0) / a0, (1.0 - K / Q + K * K) / a0 };
    }

    // At 48 kHz the step is 4800 samples and the windows are 19200 and 144000. The lower limit of
    // 1 keeps lengths and steps from becoming 0, which would stall the loop in process.
    const int step = std::max (1, (int) (fs * 0.1));
    momentary.reset (std::max (1, (int) (fs * 0.4)), step);
    shortTerm.reset (std::max (1, (int) (fs * 3.0)), step);

    integratedHistogram.fill (0);
    rangeHistogram.fill (0);

    filterStateLeft.fill (0.0);
    filterStateRight.fill (0.0);
    truePeakHistoryLeft.fill (0.0);
    truePeakHistoryRight.fill (0.0);
    designTruePeakFilter();

    for (auto* readout : { &momentaryLufs, &shortTermLufs, &integratedLufs, &momentaryMaxLufs, &shortTermMaxLufs })
        readout->exchange (-100.0f);
    truePeak.exchange (0.0f);
    loudnessRange.exchange (0.0f);
    gatedBlockCount.exchange (0);
}

void LoudnessMeter::designTruePeakFilter() noexcept
{
    // Four phases of a 12-tap sinc, Kaiser-windowed (beta 9), each scaled to unit gain at DC.
    const double windowNorm = besselI0 (9.0);

    for (int p = 0; p < 4; ++p)
    {
        auto& phase = truePeakTaps[(size_t) p];
        double sum = 0.0;

        for (int n = 0; n < 12; ++n)
        {
            const double x = 2.0 * n / 11.0 - 1.0;
            // Rounding could push 1 - x * x just below 0 at the outer taps; the clamp keeps the
            // square root from returning NaN.
            const double window = besselI0 (9.0 * std::sqrt (std::max (0.0, 1.0 - x * x))) / windowNorm;
            // Phase p peaks p quarters of a sample after tap 5. Phase 0 has its 1 at tap 5 and
            // practically 0 at the other taps, so it reproduces the input samples themselves.
            const double t = (n - 5) - 0.25 * p;
            const double sinc = std::abs (t) < 1e-9 ? 1.0 : std::sin (pi * t) / (pi * t);
            phase[(size_t) n] = sinc * window;
            sum += phase[(size_t) n];
        }

        const double scale = sum != 0.0 ? 1.0 / sum : 1.0;
        for (auto& tap : phase)
            tap *= scale;
    }

    for (int n = 0; n < 12; ++n)
        for (int p = 0; p < 4; ++p)
            truePeakTapsByTap[(size_t) n][(size_t) p] = truePeakTaps[(size_t) p][(size_t) n];
}

void LoudnessMeter::process (const float* left, const float* right, int numSamples) noexcept
{
    if (momentary.passSums.empty() || shortTerm.passSums.empty())
        return;   // not prepared yet

    // Reading and clearing in one step means a request raised later is kept for the next call.
    // This comes before the null check, so a call without input still honours it.
    if (resetRequested.exchange (false))
    {
        integratedHistogram.fill (0);
        rangeHistogram.fill (0);
    }

    // Without input the window levels are still published below, unchanged.
    if (left == nullptr)
        numSamples = 0;

    // Filter states decaying after loud material must not crawl through denormals.
    juce::ScopedNoDenormals noDenormals;

    // Stretches end at every wrap of either ring and at every 100 ms step, so that the
    // per-sample loop holds no bookkeeping.
    for (int done = 0; done < numSamples;)
    {
        // Never 0, because finishRun wraps pos and measureRun wraps stepCount as soon as they
        // reach their limits. A block of 480 samples with no wrap or step in the way runs as 256
        // and then 224.
        const int n = std::min ({ numSamples - done, runLength,
                                  momentary.length - momentary.pos, shortTerm.length - shortTerm.pos,
                                  momentary.step - momentary.stepCount, shortTerm.step - shortTerm.stepCount });
        if (right != nullptr)
            measureRun<true> (left + done, right + done, n);
        else
            measureRun<false> (left + done, nullptr, n);
        done += n;
    }

    publishWindowLoudness();
}

// Needs 1 to runLength samples that cross neither a ring's end nor a step. Mono input counts as
// one channel of power, not as two equal ones.
template <bool stereo>
void LoudnessMeter::measureRun (const float* left, const float* right, int numSamples) noexcept
{
    const Biquad shelf = shelfCoeffs;
    const Biquad highPass = highPassCoeffs;
    double stateL[4] = { filterStateLeft[0], filterStateLeft[1], filterStateLeft[2], filterStateLeft[3] };
    double stateR[4] = { filterStateRight[0], filterStateRight[1], filterStateRight[2], filterStateRight[3] };

    double* momentarySlots = momentary.passSums.data() + momentary.pos;
    double* shortTermSlots = shortTerm.passSums.data() + shortTerm.pos;
    // Must be read before the loop, which replaces this slot with the current pass's sum.
    const double momentaryOverwritten = momentarySlots[numSamples - 1];
    const double shortTermOverwritten = shortTermSlots[numSamples - 1];
    double momentaryPass = momentary.passSum;
    double shortTermPass = shortTerm.passSum;

    // The first 11 slots hold the tail of the previous stretch, so new input goes in behind them.
    double* inputL = truePeakHistoryLeft.data() + 11;
    double* inputR = truePeakHistoryRight.data() + 11;

    for (int i = 0; i < numSamples; ++i)
    {
        const double xl = finiteOrZero (left[i]);
        inputL[i] = xl;
        const double kl = biquad (highPass, stateL + 2, biquad (shelf, stateL, xl));
        double power = kl * kl;

        if constexpr (stereo)
        {
            const double xr = finiteOrZero (right[i]);
            inputR[i] = xr;
            const double kr = biquad (highPass, stateR + 2, biquad (shelf, stateR, xr));
            power = kl * kl + kr * kr;
        }

        momentaryPass += power;
        momentarySlots[i] = momentaryPass;
        shortTermPass += power;
        shortTermSlots[i] = shortTermPass;
    }

    std::copy (stateL, stateL + 4, filterStateLeft.begin());
    if constexpr (stereo)
        std::copy (stateR, stateR + 4, filterStateRight.begin());

    // Has to precede the step checks below, which read the fill and sum updated here.
    momentary.finishRun (numSamples, momentaryPass, momentaryOverwritten);
    shortTerm.finishRun (numSamples, shortTermPass, shortTermOverwritten);

    if ((momentary.stepCount += numSamples) == momentary.step)
    {
        momentary.stepCount = 0;
        // Partly filled windows give no gating block: the first comes after 400 ms, then one every
        // 100 ms, each overlapping the last by three quarters.
        if (momentary.fill == momentary.length)
            addGatingBlock (momentary.sum / momentary.length);
    }

    if (truePeakEnabled != 0)
    {
        double peak = updateTruePeak (truePeakHistoryLeft.data(), numSamples);

        if constexpr (stereo)
            peak = std::max (peak, updateTruePeak (truePeakHistoryRight.data(), numSamples));
        else
            std::copy_n (truePeakHistoryLeft.begin(), 11, truePeakHistoryRight.begin());   // the right follows the left

        const float peakValue = (float) peak;
        if (peakValue > truePeak.load())
            truePeak.exchange (peakValue);
    }

    if ((shortTerm.stepCount += numSamples) == shortTerm.step)
    {
        shortTerm.stepCount = 0;
        if (shortTerm.fill == shortTerm.length)
            addShortTermBlock();
    }
}

// Expects the new samples from slot 11 on. A full stretch of 256 reads up to slot 266, the last of
// the buffer. The closing copy moves data towards the front, so it stays correct when a stretch is
// shorter than 11 samples and the ranges overlap.
double LoudnessMeter::updateTruePeak (double* history, int numSamples) const noexcept
{
    // history[i .. i + 11] are the 12 samples up to the i-th new one, oldest first.
    double peak = 0.0;

    for (int i = 0; i < numSamples; ++i)
    {
        const double* h = history + i;
        double y[4] = { 0.0, 0.0, 0.0, 0.0 };

        for (int n = 0; n < 12; ++n)
            for (int p = 0; p < 4; ++p)
                y[p] += h[n] * truePeakTapsByTap[(size_t) n][(size_t) p];

        const double m = std::max (std::max (std::abs (y[0]), std::abs (y[1])), std::max (std::abs (y[2]), std::abs (y[3])));
        peak = std::max (peak, m);
    }

    // Keep the newest 11 samples for the next stretch.
    std::copy (history + numSamples, history + numSamples + 11, history);
    return peak;
}

void LoudnessMeter::addGatingBlock (double meanPower) noexcept
{
    const double level = loudnessOf (meanPower);
    if (level >= -70.0)
    {
        // Rounds to the nearest bin: -23.04 gives 469.6 and so bin 470, which stands for -23.0.
        // Levels of 10 LUFS and above are all counted in the last bin.
        const double bin = std::clamp (std::round ((level + 70.0) / 0.1), 0.0, (double) (integratedBins - 1));
        ++integratedHistogram[(size_t) bin];
    }

    uint64_t count = 0;
    for (auto c : integratedHistogram)
        count += c;
    gatedBlockCount.exchange ((int) count);

    if (count == 0)
    {
        integratedLufs.exchange (-100.0f);
        return;
    }

    // Relative gate 10 LU below the loudness of all blocks above the absolute gate.
    double power = 0.0;
    // Averages power, not decibels. Working from bins keeps the cost the same however long the
    // measurement runs.
    for (size_t i = 0; i < (size_t) integratedBins; ++i)
        power += integratedHistogram[i] * binPower[i];
    // With 100 blocks at -20 and 100 at -40 the mean is about -23, the gate about -33, and only
    // the -20 blocks count below. The power cannot be 0 here, as count is not.
    const double gate = 10.0 * std::log10 (power / (double) count) - 0.691 - 10.0;

    double gatedPower = 0.0;
    uint64_t gatedCount = 0;
    for (size_t i = 0; i < (size_t) integratedBins; ++i)
    {
        if (binLevel[i] >= gate)
        {
            gatedPower += integratedHistogram[i] * binPower[i];
            gatedCount += integratedHistogram[i];
        }
    }

    integratedLufs.exchange (gatedCount == 0 ? -100.0f : (float) loudnessOf (gatedPower / (double) gatedCount));
}

void LoudnessMeter::addShortTermBlock() noexcept
{
    const double level = loudnessOf (shortTerm.sum / shortTerm.length);
    if (level >= -70.0)
    {
        // Truncates, unlike the integrated histogram: -23.04 lands in bin 469. Levels of 0 LUFS
        // and above share the last bin, 699.
        const double bin = std::clamp (std::trunc ((level + 70.0) * 10.0), 0.0, (double) (rangeBins - 1));
        ++rangeHistogram[(size_t) bin];
    }

    updateLoudnessRange();
}

void LoudnessMeter::updateLoudnessRange() noexcept
{
    uint64_t count = 0;
    for (auto c : rangeHistogram)
        count += c;

    // The first block arrives after 3 s and others follow every 100 ms, so a range appears after
    // 4.9 s at the earliest.
    if (count < 20)
    {
        loudnessRange.exchange (0.0f);
        return;
    }

    // Relative gate 20 LU below the loudness of all short-term blocks above -70 LUFS.
    double power = 0.0;
    // The range bins use the same levels and powers as the first 700 integrated bins.
    for (size_t i = 0; i < (size_t) rangeBins; ++i)
        power += rangeHistogram[i] * binPower[i];
    const double gate = 10.0 * std::log10 (power / (double) count) - 0.691 - 20.0;

    uint64_t gatedCount = 0;
    for (size_t i = 0; i < (size_t) rangeBins; ++i)
        if (binLevel[i] >= gate)
            gatedCount += rangeHistogram[i];

    if (gatedCount < 20)
    {
        loudnessRange.exchange (0.0f);
        return;
    }

    // The spread between the 10th and the 95th percentile of the gated blocks.
    const double lowCount = 0.1 * (double) gatedCount;
    const double highCount = 0.95 * (double) gatedCount;
    double low = 0.0, high = 0.0;
    bool haveLow = false;
    uint64_t running = 0;

    // Walks upwards in level. With 20 blocks at -30 and 80 at -20, the low mark of 10 is met at
    // -30 and the high mark of 95 at -20, giving 10 LU. The high mark is always met, since it is
    // below the total count.
    for (size_t i = 0; i < (size_t) rangeBins; ++i)
    {
        if (binLevel[i] < gate)
            continue;

        running += rangeHistogram[i];
        if (! haveLow && (double) running >= lowCount)
        {
            low = binLevel[i];
            haveLow = true;
        }
        if ((double) running >= highCount)
        {
            high = binLevel[i];
            break;
        }
    }

    loudnessRange.exchange ((float) std::max (0.0, high - low));
}

// Divides by the full length even while a window is filling, so the missing part counts as
// silence: a steady tone reads 3 LU low after 200 ms of the 400 ms window.
void LoudnessMeter::publishWindowLoudness() noexcept
{
    const float m = (float) loudnessOf (momentary.sum / momentary.length);
    const float s = (float) loudnessOf (shortTerm.sum / shortTerm.length);

    momentaryLufs.exchange (m);
    shortTermLufs.exchange (s);

    // The maxima see only the level at the end of each process call, not peaks passed within a
    // block.
    if (m > momentaryMaxLufs.load())
        momentaryMaxLufs.exchange (m);
    if (s > shortTermMaxLufs.load())
        shortTermMaxLufs.exchange (s);
}
