#include <gtest/gtest.h>

#include "FrameRig.h"
#include "MeterComponent.h"

using FrameRig::set;

// The level meter's per-frame step allocates nothing: in every channel mode, with every
// focus (the band split and its warm-up) and every K scale.
TEST (MeterFrame, UpdateFrameAllocatesNothing)
{
    juce::ScopedJuceInitialiser_GUI juce;
    KaveloAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    MeterComponent view (p);
    view.setBounds (0, 0, 276, 498);

    const auto signal = FrameRig::toneBlock (512);
    view.updateFrame();

    long allocations = 0;
    for (int configuration = 0; configuration < 20; ++configuration)
    {
        set (p, "channelMode", (float) (configuration % 5));
        set (p, "focus", (float) (configuration % 4));
        set (p, "meterScale", (float) (configuration % 4));

        allocations += FrameRig::allocationsOverFrames (p, view, signal);
    }
    EXPECT_EQ (allocations, 0);
}
