#pragma once

/** The level meter's measurement of one frame: per shown meter the RMS and the peak
    in dBFS, and in Stereo also the mean, mid and side levels that the extra bars show.

    Samples that are not finite numbers (NaN or infinity from a faulty upstream
    plug-in) are left out: they count neither in a sum of squares nor in a peak, and
    an RMS is taken over the finite samples only. One such sample would otherwise
    turn every level, and through the ballistics every later frame, into NaN. */
struct MeterMeasurement
{
    int meterCount = 2;
    float rmsDb[2] { -60.0f, -60.0f };
    float peakDb[2] { -60.0f, -60.0f };
    /** The meters' labels: 'L', 'R', 'M' or 'S'. */
    char labels[2] { 'L', 'R' };

    // Stereo only (meterCount 2); -60 otherwise.
    float meanRmsDb = -60.0f;     // dB of the mean of the two linear RMS values
    float midRmsDb = -60.0f;      // RMS of (L + R) / 2
    float sideRmsDb = -60.0f;     // RMS of (L - R) / 2
    float midPeakDb = -60.0f;     // peak of |(L + R) / 2|
    float sidePeakDb = -60.0f;    // peak of |(L - R) / 2|
};

/** Linear RMS and peak of one signal. */
struct SignalLevel
{
    float rms = 0.0f;
    float peak = 0.0f;
};

/** The meter's dB of a linear level: -60 at or below 0, else max(20 log10 (v), -60). */
float meterDb (float linear) noexcept;

/** The K-scale offset in dB for a "meterScale" index: 1 K-20, 2 K-14, 3 K-12, else 0. */
float kScaleOffsetDb (int meterScale) noexcept;

/** True when a meter of this channel mode shows the processor's peak level rather than
    its own block's peak: only with focus Full, and only in Stereo, Left and Right
    (index 4 and any unknown mode count as Right). */
bool usesProcessorPeaks (int channelMode, int focusMode) noexcept;

/** RMS (sum of squares in double) and peak of the finite samples of a block. */
SignalLevel measureSignal (const float* samples, int numSamples) noexcept;

/** The frame's measurement by "channelMode" (0 Stereo, 1 Mid, 2 Side, 3 Left, 4 and any
    other value Right) from the (already focus-filtered) block. processorPeaks are the
    processor's two linear peak levels, used where usesProcessorPeaks says so; a peak
    level that is not a finite number is replaced by the block's own peak. */
MeterMeasurement measureFrame (const float* left, const float* right, int numSamples,
                               int channelMode, int focusMode,
                               float processorPeakLeft, float processorPeakRight) noexcept;

/** Keeps only the focus band of a channel in place (focus 1 low, 2 mid, any other
    non-zero focus high). The split runs from rest over numWarmUp samples just before
    the block, so the block starts with settled filters, then over the block's
    numSamples samples, which it replaces by their band. A sample that is not a finite
    number is passed over: the filters never see it (so it cannot spoil the rest of the
    block) and it stays in place, for the measurement to leave out. */
void keepFocusBand (float* samples, int numWarmUp, int numSamples, double sampleRate, int focusMode) noexcept;
