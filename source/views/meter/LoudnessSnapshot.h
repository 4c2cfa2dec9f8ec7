#pragma once

class LoudnessMeter;

/** One frame's copy of the loudness readouts that the loudness meter publishes.
    Loudness values are LUFS with -100 meaning "no value"; the true peak is dBTP with
    the floor -100; the loudness range is LU. */
struct LoudnessSnapshot
{
    float momentaryLufs = -100.0f;
    float shortTermLufs = -100.0f;
    float integratedLufs = -100.0f;
    float momentaryMaxLufs = -100.0f;
    float shortTermMaxLufs = -100.0f;
    float truePeakDb = -100.0f;
    float loudnessRangeLu = 0.0f;

    /** Reads the meter's published atomics once each. A value that is not a finite
        number (which only a broken meter could publish) reads as "no value". */
    static LoudnessSnapshot of (const LoudnessMeter& meter) noexcept;
};

/** dBTP of a linear true peak: -100 at or below 0, else max(20 log10 (peak), -100). */
float truePeakToDb (float linearPeak) noexcept;
