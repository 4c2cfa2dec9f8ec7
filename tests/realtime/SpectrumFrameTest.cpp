#include <gtest/gtest.h>

#include "AllocationGuard.h"
#include "KaveloAudioProcessor.h"
#include "SpectrumComponent.h"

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

    std::vector<float> signal (457);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = 0.5f * (float) std::sin (0.07 * (double) i);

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

            AllocationGuard guard;
            for (int frame = 0; frame < 4; ++frame)
            {
                p.captureRing.write (signal.data(), signal.data(), (int) signal.size());
                view.updateFrame();
            }
            allocations += guard.allocations();
        }
    }
    EXPECT_EQ (allocations, 0);
}
