#pragma once

/** The smoothed time between spectrogram columns, which labels the time axis. */
struct ColumnInterval
{
    /** Gaps of this length or more (freeze, a hidden view, a stall) leave the mean alone. */
    static constexpr double maxGapMs = 250.0;

    double seconds = 0.01;      // the mean interval
    double lastColumnMs = 0.0;  // when the previous column was written; 0 before the first

    /** A column written at nowMs: a gap under 250 ms after an earlier column moves the mean
        2 % of the way towards it; then nowMs becomes the previous column's time. */
    void columnAt (double nowMs) noexcept
    {
        const double gap = nowMs - lastColumnMs;
        if (lastColumnMs > 0.0 && gap < maxGapMs)
            seconds += (gap / 1000.0 - seconds) * 0.02;
        lastColumnMs = nowMs;
    }
};
