#pragma once

#include "engine/KaveloAudioProcessor.h"

#include <cmath>
#include <vector>

// Pieces shared by the views' benchmarks.
namespace BenchSignals
{
    /** Sets a parameter to a plain value, as the host would. */
    inline void setParam (KaveloAudioProcessor& p, const char* id, float value)
    {
        auto* param = p.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    /** Two seconds at 48 kHz of a busy signal: bass, mids, highs and white noise of the
        given peak-to-peak size. */
    inline std::vector<float> busySignal (float noise)
    {
        std::vector<float> s (96000);
        juce::Random rng (3);
        for (size_t i = 0; i < s.size(); ++i)
        {
            const double t = (double) i / 48000.0;
            s[i] = (float) (0.45 * std::sin (2.0 * juce::MathConstants<double>::pi * 80.0 * t)
                          + 0.25 * std::sin (2.0 * juce::MathConstants<double>::pi * 660.0 * t)
                          + 0.12 * std::sin (2.0 * juce::MathConstants<double>::pi * 5200.0 * t))
                 + noise * (rng.nextFloat() - 0.5f);
        }
        return s;
    }
}
