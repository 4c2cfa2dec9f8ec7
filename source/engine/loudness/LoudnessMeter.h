#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

/** I0, the modified Bessel function of the first kind of order zero, by its power
    series: terms (x^2/4)^k / (k!)^2 from k = 0, stopping after the first term below
    1e-14 of the running sum or after k = 29. Shapes the true-peak Kaiser window. */
double besselI0 (double x) noexcept;

/** Loudness after ITU-R BS.1770 with the gating of EBU R128: momentary (400 ms),
    short-term (3 s) and gated integrated loudness, loudness range (EBU Tech 3342)
    and a 4x oversampled true peak.

    One writer calls process at a time; the readouts are atomics that any thread may
    load. prepare sizes every array (it may allocate) and is never concurrent with
    process; process allocates nothing, takes no lock and never waits.

    All filtering and summing is in double precision. The two windows are running
    sums that restart on every pass through their ring (see PowerWindow), so rounding
    cannot build up however long the meter runs. -100 LUFS means "no value". */
class LoudnessMeter
{
public:
    /** b0, b1, b2, a1, a2 of one biquad section (a0 normalised to 1). */
    using Biquad = std::array<double, 5>;
    /** Interpolation filter: phase 0..3, tap 0..11 (tap 11 meets the newest sample). */
    using TruePeakTaps = std::array<std::array<double, 12>, 4>;

    LoudnessMeter();

    /** Designs the K-weighting for this rate and starts every measurement afresh.
        A rate that is not a positive finite number measures as 48000 Hz, one above
        768 kHz as 768 kHz. */
    void prepare (double sampleRate);

    /** Measures numSamples samples; right may be null for a mono input. */
    void process (const float* left, const float* right, int numSamples) noexcept;

    const Biquad& getShelfCoefficients() const noexcept { return shelfCoeffs; }
    const Biquad& getHighPassCoefficients() const noexcept { return highPassCoeffs; }
    const TruePeakTaps& getTruePeakTaps() const noexcept { return truePeakTaps; }

    std::atomic<float> momentaryLufs { -100.0f };
    std::atomic<float> shortTermLufs { -100.0f };
    std::atomic<float> integratedLufs { -100.0f };
    std::atomic<float> momentaryMaxLufs { -100.0f };
    std::atomic<float> shortTermMaxLufs { -100.0f };
    /** Linear, the highest interpolated absolute value since the last reset. */
    std::atomic<float> truePeak { 0.0f };
    /** LU. */
    std::atomic<float> loudnessRange { 0.0f };
    /** Raised by the user interface; the next process clears both histograms. */
    std::atomic<bool> resetRequested { false };
    /** Gating blocks above -70 LUFS in the integrated histogram. */
    std::atomic<int> gatedBlockCount { 0 };
    /** 1 unless the owner clears it; while 0 the true peak is neither measured nor changed. */
    int truePeakEnabled = 1;

private:
    static constexpr int integratedBins = 800;
    static constexpr int rangeBins = 700;
    /** Samples measured in one stretch: the true-peak input buffers hold this many plus 11. */
    static constexpr int runLength = 256;

    /** One window of the summed channel power, kept as a ring of running sums.
        Slot j holds the sum of the powers written into slots 0..j during the pass
        through the ring that last wrote it. The window's sum is the current pass's
        sum plus what is left of the previous pass (its total minus its running sum
        at the last slot overwritten). Every figure is a plain sum of non-negative
        terms over at most one window, restarted at every wrap: it is never negative,
        cannot drift, and is exactly 0 once the window holds only silence. */
    struct PowerWindow
    {
        std::vector<double> passSums;
        int length = 1;
        int pos = 0;
        int fill = 0;
        int step = 1;
        int stepCount = 0;
        double passSum = 0.0;           // this pass, slots 0 .. pos-1
        double previousPassTotal = 0.0; // the whole previous pass
        double overwrittenSum = 0.0;    // the previous pass's running sum at slot pos-1 (0 at pos 0)
        double sum = 0.0;               // the window's sum after the newest sample

        void reset (int newLength, int newStep);
        void finishRun (int numWritten, double newPassSum, double overwrittenAtEnd) noexcept;
    };

    template <bool stereo>
    void measureRun (const float* left, const float* right, int numSamples) noexcept;
    void addGatingBlock (double meanPower) noexcept;
    void addShortTermBlock() noexcept;
    void updateLoudnessRange() noexcept;
    void designTruePeakFilter() noexcept;
    double updateTruePeak (double* history, int numSamples) const noexcept;
    void publishWindowLoudness() noexcept;

    Biquad shelfCoeffs;
    Biquad highPassCoeffs;
    std::array<double, 4> filterStateLeft {};
    std::array<double, 4> filterStateRight {};
    TruePeakTaps truePeakTaps {};
    /** The taps by tap then phase, so the four phases of one tap sit together. */
    std::array<std::array<double, 4>, 12> truePeakTapsByTap {};
    /** Input for the interpolator, oldest first: slots 0..10 hold the 11 samples before
        the current stretch, which follows from slot 11. */
    std::array<double, runLength + 11> truePeakHistoryLeft {};
    std::array<double, runLength + 11> truePeakHistoryRight {};

    PowerWindow momentary;
    PowerWindow shortTerm;

    std::array<uint32_t, integratedBins> integratedHistogram {};
    std::array<uint32_t, rangeBins> rangeHistogram {};
    /** Level (-70 + 0.1 i) and mean power (10^((level + 0.691) / 10)) of every bin. */
    std::array<double, integratedBins> binLevel {};
    std::array<double, integratedBins> binPower {};
};
