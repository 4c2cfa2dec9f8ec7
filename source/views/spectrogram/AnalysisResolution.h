#pragma once

#include "views/shared/PowerSpectrum.h"

#include <juce_dsp/juce_dsp.h>

#include <memory>
#include <vector>

/** One transform size of the spectrogram's analysis: a Hann-windowed transform of the
    newest size samples of a block, turned into a level per bin. The levels are shifted by
    dbCorrection = 10 log10 (size / 8192) so that the three sizes read noise alike; a
    full-scale sine on a bin therefore reads +6.02 dB at 32768 points, 0 dB at 8192 and
    -6.02 dB at 2048. */
struct AnalysisResolution
{
    int order = 0;
    int size = 0;
    float dbCorrection = 0.0f;
    std::unique_ptr<PowerSpectrum> transform;
    std::unique_ptr<juce::dsp::WindowingFunction<float>> window;
    std::vector<float> workBuffer;   // size: the windowed samples, then the power of each bin
    std::vector<float> levelsDb;     // size / 2: the level of each bin

    /** Builds the transform and the window (normalised to sum size) for 2^order points;
        every level starts at -120 dB. */
    void prepare (int fftOrder);

    /** Analyses the newest size samples of a block of blockSize samples (size at most
        blockSize): windowed, transformed, and each bin's level 20 log10 (|X| x 2 / size),
        at least -120 dB, plus dbCorrection. */
    void analyse (const float* block, int blockSize) noexcept;
};
