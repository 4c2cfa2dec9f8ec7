#include <gtest/gtest.h>

#include "AllocationGuard.h"
#include "KaveloAudioProcessor.h"
#include "MeterComponent.h"

#include <cmath>
#include <vector>

namespace
{
    void set (KaveloAudioProcessor& p, const char* id, float value)
    {
        auto* param = p.parameters.getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (value));
    }
}

// The level meter's per-frame step allocates nothing: in every channel mode, with every
// focus (the band split and its warm-up) and every K scale.
TEST (MeterFrame, UpdateFrameAllocatesNothing)
{
    juce::ScopedJuceInitialiser_GUI juce;
    KaveloAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    MeterComponent view (p);
    view.setBounds (0, 0, 276, 498);

    std::vector<float> signal (512);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = 0.5f * (float) std::sin (0.07 * (double) i);
    view.updateFrame();

    long allocations = 0;
    for (int configuration = 0; configuration < 20; ++configuration)
    {
        set (p, "channelMode", (float) (configuration % 5));
        set (p, "focus", (float) (configuration % 4));
        set (p, "meterScale", (float) (configuration % 4));

        AllocationGuard guard;
        for (int frame = 0; frame < 4; ++frame)
        {
            p.captureRing.write (signal.data(), signal.data(), (int) signal.size());
            view.updateFrame();
        }
        allocations += guard.allocations();
    }
    EXPECT_EQ (allocations, 0);
}
