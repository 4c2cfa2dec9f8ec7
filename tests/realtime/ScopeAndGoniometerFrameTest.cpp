#include <gtest/gtest.h>

#include "FrameRig.h"
#include "GoniometerComponent.h"
#include "ScopeComponent.h"

using FrameRig::set;

// The oscilloscope's per-frame step allocates nothing once its size is set: triggered and
// scrolling, free-running, in every colour mode and focus, with the peak-history strip.
TEST (ScopeFrame, UpdateFrameAllocatesNothing)
{
    juce::ScopedJuceInitialiser_GUI juce;
    KaveloAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    ScopeComponent view (p);
    view.setBounds (0, 0, 1200, 400);
    const auto signal = FrameRig::toneBlock (800);

    long allocations = 0;
    for (const float span : { 50.0f, 3000.0f })
        for (int configuration = 0; configuration < 8; ++configuration)
        {
            set (p, "scopeMs", span);
            set (p, "scopeFree", configuration == 7 ? 1.0f : 0.0f);
            set (p, "scopeColorMode", (float) (configuration % 4));
            set (p, "focus", (float) (configuration % 4));
            set (p, "scopePeakHist", configuration % 2 == 0 ? 1.0f : 0.0f);
            view.updateFrame();   // a new span or strip may size the image once

            allocations += FrameRig::allocationsOverFrames (p, view, signal);
        }
    EXPECT_EQ (allocations, 0);
}

// The goniometer's per-frame step allocates nothing: in each mode and focus.
TEST (GoniometerFrame, UpdateFrameAllocatesNothing)
{
    juce::ScopedJuceInitialiser_GUI juce;
    KaveloAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    GoniometerComponent view (p);
    view.setBounds (0, 0, 322, 191);
    const auto signal = FrameRig::toneBlock (800);
    view.updateFrame();

    long allocations = 0;
    for (int configuration = 0; configuration < 12; ++configuration)
    {
        set (p, "gonioMode", (float) (configuration % 3));
        set (p, "focus", (float) (configuration % 4));
        allocations += FrameRig::allocationsOverFrames (p, view, signal);
    }
    EXPECT_EQ (allocations, 0);
}
