#pragma once

#include "engine/KaveloAudioProcessor.h"
#include "tests/realtime/AllocationGuard.h"

#include <cmath>
#include <memory>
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

    /** A processor prepared at 48 kHz and a view of it at a size, with the framework's GUI
        side started for as long as it lives. */
    template <typename View>
    struct ViewRig
    {
        ViewRig (int width, int height)
        {
            processor.prepareToPlay (48000.0, 512);
            view = std::make_unique<View> (processor);
            view->setBounds (0, 0, width, height);
        }

        juce::ScopedJuceInitialiser_GUI gui;
        KaveloAudioProcessor processor;
        std::unique_ptr<View> view;
    };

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

    /** The allocations over allocationsOverFrames in each of a number of configurations,
        which configure (index) sets up. With settleFirst the view takes one step after
        each change before counting, for changes that may size its pictures once. */
    template <typename View, typename Configure>
    long allocationsAcross (KaveloAudioProcessor& p, View& view, const std::vector<float>& signal,
                            int configurations, Configure&& configure, bool settleFirst = false)
    {
        long allocations = 0;
        for (int index = 0; index < configurations; ++index)
        {
            configure (index);
            if (settleFirst)
                view.updateFrame();
            allocations += allocationsOverFrames (p, view, signal);
        }
        return allocations;
    }
}
