#include "views/spectrogram/AnalysisResolution.h"

#include "views/spectrum/SpectrumSmoothing.h"

#include <algorithm>
#include <cmath>

void AnalysisResolution::prepare (int fftOrder)
{
    order = fftOrder;
    size = 1 << order;
    dbCorrection = (float) (10.0 * std::log10 ((double) size / 8192.0));
    transform = std::make_unique<PowerSpectrum> (order);
    window = std::make_unique<juce::dsp::WindowingFunction<float>> ((size_t) size,
                                                                   juce::dsp::WindowingFunction<float>::hann, true);
    workBuffer.assign ((size_t) size, 0.0f);
    levelsDb.assign ((size_t) (size / 2), spectrumFloorDb);
}

void AnalysisResolution::analyse (const float* block, int blockSize) noexcept
{
    if (size <= 0 || size > blockSize)
        return;

    float* data = workBuffer.data();
    std::copy (block + (blockSize - size), block + blockSize, data);

    window->multiplyWithWindowingTable (data, (size_t) size);

    // The level comes from re^2 + im^2, without a square root (the transform allocates
    // nothing per call), and the -120 dB floor applies before the correction.
    transform->perform (data, data);
    float* levels = levelsDb.data();
    const int bins = size / 2;
    for (int k = 0; k < bins; ++k)
        levels[k] = squaredMagnitudeToDb (data[k], size) + dbCorrection;
}
