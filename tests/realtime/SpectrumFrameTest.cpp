#include <gtest/gtest.h>

#include "tests/realtime/FrameRig.h"
#include "views/spectrum/SpectrumComponent.h"

using FrameRig::set;

// The spectrum's per-frame step allocates nothing once its size is set: at every FFT size,
// in every channel mode, with the history switched on and off, while the focus glides and
// in the spectrogram role, with a reference curve fitted and its difference shown.
// (Only a change of FFT size rebuilds the transform and window.)
TEST (SpectrumFrame, UpdateFrameAllocatesNothing)
{
    FrameRig::ViewRig<SpectrumComponent> rig (848, 255);
    auto& p = rig.processor;
    const auto signal = FrameRig::toneBlock (457);
    set (p, "specRefFactory", 3.0f);
    set (p, "specRefDiff", 1.0f);

    long allocations = 0;
    for (int size = 0; size <= 6; ++size)
    {
        set (p, "fftSize", (float) size);
        rig.view->updateFrame();

        allocations += FrameRig::allocationsAcross (p, *rig.view, signal, 6, [&p] (int c)
        {
            set (p, "channelMode", (float) (c % 5));
            set (p, "specHistory", c % 2 == 0 ? 1.0f : 0.0f);
            set (p, "focus", (float) (c % 4));
            set (p, "spectrogram", c == 5 ? 1.0f : 0.0f);
        });
    }
    EXPECT_EQ (allocations, 0);
}
