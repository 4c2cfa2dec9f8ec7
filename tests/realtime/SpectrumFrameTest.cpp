#include <gtest/gtest.h>

#include "FrameRig.h"
#include "SpectrumComponent.h"

using FrameRig::set;

// The spectrum's per-frame step allocates nothing once its size is set: at every FFT size,
// in every channel mode, with the history switched on and off, while the focus glides and
// in the spectrogram role. (Only a change of FFT size rebuilds the transform and window.)
TEST (SpectrumFrame, UpdateFrameAllocatesNothing)
{
    juce::ScopedJuceInitialiser_GUI juce;
    KaveloAudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    SpectrumComponent view (p);
    view.setBounds (0, 0, 848, 255);

    const auto signal = FrameRig::toneBlock (457);

    long allocations = 0;
    for (int size = 0; size <= 6; ++size)
    {
        set (p, "fftSize", (float) size);
        view.updateFrame();

        for (int configuration = 0; configuration < 6; ++configuration)
        {
            set (p, "channelMode", (float) (configuration % 5));
            set (p, "specHistory", configuration % 2 == 0 ? 1.0f : 0.0f);
            set (p, "focus", (float) (configuration % 4));
            set (p, "spectrogram", configuration == 5 ? 1.0f : 0.0f);

            allocations += FrameRig::allocationsOverFrames (p, view, signal);
        }
    }
    EXPECT_EQ (allocations, 0);
}
