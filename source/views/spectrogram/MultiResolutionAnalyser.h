#pragma once

#include "views/spectrogram/AnalysisResolution.h"

#include <array>

/** The spectrogram's analysis: the newest 32768 samples transformed at three sizes
    (32768, 8192 and 2048 points), so that low frequencies are read with fine frequency
    resolution and high ones with fine time resolution. Keeps the levels of the last
    analysis only; nothing is smoothed between frames. Message thread only. */
class MultiResolutionAnalyser
{
public:
    /** The samples each analysis takes. */
    static constexpr int blockSize = 32768;

    /** The transform orders, longest first: resolution 0 is 32768 points, 1 is 8192, 2 is 2048. */
    static constexpr std::array<int, 3> spectrogramOrders { 15, 13, 11 };
    static constexpr int resolutionCount = (int) spectrogramOrders.size();

    /** Stores the rate and builds the three resolutions, longest first. */
    void prepare (double sampleRate);

    /** Analyses a block of blockSize samples at every resolution, the rate being the one
        the block was recorded at (finite and positive: callers pass the last good one). */
    void analyse (const float* block, double sampleRate) noexcept;

    /** The level of resolution r at a frequency, linear between the two bins around it
        (bins 1 .. size / 2 - 1; below bin 1 reads bin 1, past the last pair its top bin). */
    float levelAt (int resolution, float hz) const noexcept;

    /** The crossfade between two resolutions from fLo to fHi: the weight of the upper one,
        ln (f / fLo) / ln (fHi / fLo) clamped to 0..1, and the lower one the rest. */
    float blendedLevelAt (int lower, int upper, float hz, float fLo, float fHi) const noexcept;

    double getSampleRate() const noexcept { return sampleRate; }
    const AnalysisResolution& getResolution (int index) const noexcept;

private:
    double sampleRate = 48000.0;
    std::array<AnalysisResolution, resolutionCount> resolutions;
};
