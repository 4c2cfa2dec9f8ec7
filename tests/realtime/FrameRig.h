#pragma once

#include "AllocationGuard.h"
#include "KaveloAudioProcessor.h"

#include <cmath>
#include <vector>

// Pieces shared by the views' per-frame allocation tests.
namespace FrameRig
{
    /** Sets a parameter to a plain value, as the host would. */
    inline void set (KaveloAudioProcessor& p, const char* id, float value)
    {
        auto* param = p.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }

    /** A steady tone at half of full scale, one frame's worth of samples. */
    inline std::vector<float> toneBlock (size_t samples)
    {
        std::vector<float> signal (samples);
        for (size_t i = 0; i < signal.size(); ++i)
            signal[i] = 0.5f * (float) std::sin (0.07 * (double) i);
        return signal;
    }

    /** The allocations made over a few frames in which the block arrives and the view
        takes its per-frame step. */
    template <typename View>
    long allocationsOverFrames (KaveloAudioProcessor& p, View& view, const std::vector<float>& signal)
    {
        AllocationGuard guard;
        for (int frame = 0; frame < 4; ++frame)
        {
            p.captureRing.write (signal.data(), signal.data(), (int) signal.size());
            view.updateFrame();
        }
        return guard.allocations();
    }
}
