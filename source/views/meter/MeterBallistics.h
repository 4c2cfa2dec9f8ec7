#pragma once

/** The level meter's per-frame rates for a "meterSpeed" s in 0..1, and the steps that
    move each displayed level one frame. Every rate moves linearly from its value at
    s = 0 to its value at s = 1, so a larger speed gives a slower meter; the hold fall
    and the clip fade do not depend on the speed. */
struct MeterBallistics
{
    float holdFallDb = 0.4f;        // peak hold: fall per frame once the peak is below it
    float clipFade = 0.012f;        // clip indicator: fade per frame below the clip level
    float peakFallDb = 0.15f;       // slowly falling peak: fall per frame
    float rmsAttack = 0.4f;         // RMS bar: share of the rise taken per frame
    float rmsRelease = 0.12f;       // RMS bar: share of the fall (or no change) per frame
    float rmsSlow = 0.09f;          // the VU needles' slow RMS: share per frame
    float meanRms = 0.06f;          // Stereo mean RMS bar: share per frame
    float meanHoldFallDb = 0.05f;   // Stereo mean RMS hold: fall per frame

    /** A peak at or above this (dBFS) lights the clip indicator. */
    static constexpr float clipThresholdDb = -0.1f;

    static MeterBallistics forSpeed (float speed) noexcept;

    /** The peak itself when it reaches the hold, else the hold fallen by holdFallDb, not below the peak. */
    float stepPeakHold (float hold, float peak) const noexcept;
    /** 1 when the peak reaches the clip threshold, else the level faded by clipFade, not below 0. */
    float stepClip (float clip, float peak) const noexcept;
    /** The fall value lowered by peakFallDb, never below the peak. */
    float stepPeakFall (float fall, float peak) const noexcept;
    /** Moves the bar towards the RMS: attack when the RMS is above it, release otherwise. */
    float stepRmsBar (float bar, float rms) const noexcept;
    float stepRmsSlow (float slow, float rms) const noexcept;
    float stepMeanRms (float mean, float input) const noexcept;
    float stepMeanRmsHold (float hold, float input) const noexcept;
};
