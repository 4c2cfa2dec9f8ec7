#pragma once

#include <atomic>

/** BS.1770 K-weighted loudness with EBU R128 gating, loudness range and true peak.
    (Interface placeholder: the measurement itself is filled in with the loudness work.) */
class LoudnessMeter
{
public:
    LoudnessMeter() = default;

    void prepare (double sampleRate);
    void process (const float* left, const float* right, int numSamples) noexcept;

    std::atomic<float> momentaryLufs { -100.0f };
    std::atomic<float> shortTermLufs { -100.0f };
    std::atomic<float> integratedLufs { -100.0f };
    std::atomic<float> momentaryMaxLufs { -100.0f };
    std::atomic<float> shortTermMaxLufs { -100.0f };
    std::atomic<float> truePeak { 0.0f };
    std::atomic<float> loudnessRange { 0.0f };
    std::atomic<bool> resetRequested { false };
    std::atomic<int> gatedBlockCount { 0 };
    int truePeakEnabled = 1;
};
