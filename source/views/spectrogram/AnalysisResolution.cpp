#include "views/spectrogram/AnalysisResolution.h"

#include "views/spectrum/SpectrumSmoothing.h"

#include <algorithm>
#include <cmath>

void AnalysisResolution::prepare (int fftOrder)
{
    order = fftOrder;
    size = 1 << order;
    dbCorrection = (float) (10.0 * std::log10 ((double) size / 8192.0));
    fft = std::make_unique<juce::dsp::FFT> (order);
    window = std::make_unique<juce::dsp::WindowingFunction<float>> ((size_t) size,
                                                                   juce::dsp::WindowingFunction<float>::hann, true);
    workBuffer.assign ((size_t) (2 * size), 0.0f);
    levelsDb.assign ((size_t) (size / 2), spectrumFloorDb);
}

void AnalysisResolution::analyse (const float* block, int blockSize) noexcept
{
    if (size <= 0 || size > blockSize)
        return;

    // The first half takes the newest samples, the second half zeros.
    float* data = workBuffer.data();
    std::copy (block + (blockSize - size), block + blockSize, data);
    std::fill (data + size, data + 2 * size, 0.0f);

    window->multiplyWithWindowingTable (data, (size_t) size);

    // re and im of bin k land at 2k and 2k + 1; the level comes from re^2 + im^2, without a
    // square root, and the -120 dB floor applies before the correction.
    fft->performRealOnlyForwardTransform (data, true);
    float* levels = levelsDb.data();
    const int bins = size / 2;
    for (int k = 0; k < bins; ++k)
    {
        const float re = data[2 * k], im = data[2 * k + 1];
        levels[k] = squaredMagnitudeToDb (re * re + im * im, size) + dbCorrection;
    }
}
