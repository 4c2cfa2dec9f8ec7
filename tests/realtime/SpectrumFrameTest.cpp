#include <gtest/gtest.h>

#include "tests/realtime/FrameRig.h"
#include "views/spectrum/SpectrumComponent.h"

using FrameRig::set;

// The spectrum's per-frame step allocates nothing once its size is set: at every FFT size,
// in every channel mode, with the history switched on and off, while the focus glides and
// in the spectrogram role, with a reference curve fitted and its difference shown. (Only a
// change of FFT size rebuilds the transform and window, and the spectrogram's first column
// makes its picture.)
TEST (SpectrumFrame, UpdateFrameAllocatesNothing)
{
    FrameRig::ViewRig<SpectrumComponent> rig (848, 255);
    auto& p = rig.processor;
    const auto signal = FrameRig::toneBlock (457);
    set (p, "specRefFactory", 3.0f);
    set (p, "specRefDiff", 1.0f);

    // The spectrogram role makes its picture with its first column.
    set (p, "spectrogram", 1.0f);
    rig.view->updateFrame();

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

// The spectrogram role's per-frame step (three transforms and one column) allocates nothing
// once its picture exists: on every scale and colour map, with bias, floor and tilt moving,
// frozen and running again, at the FFT sizes of the spectrum beside it.
TEST (SpectrumFrame, SpectrogramFrameAllocatesNothing)
{
    FrameRig::ViewRig<SpectrumComponent> rig (848, 255);
    auto& p = rig.processor;
    rig.view->viewOverride = SpectrumRole::spectrogram;
    const auto signal = FrameRig::toneBlock (457);
    rig.view->updateFrame();   // the picture is made by the first column

    const long allocations = FrameRig::allocationsAcross (p, *rig.view, signal, 12, [&p] (int c)
    {
        set (p, "sgScale", (float) (c % 3));
        set (p, "sgColour", (float) (c % 6));
        set (p, "sgBias", c % 2 == 0 ? 0.5f : -1.0f);
        set (p, "sgFloor", c % 4 == 0 ? -40.0f : -120.0f);
        set (p, "tilt", (float) (c % 5));
        set (p, "focus", (float) (c % 4));
        set (p, "sgFreeze", c == 7 ? 1.0f : 0.0f);
        set (p, "fftSize", (float) (c % 7));
        set (p, "channelMode", (float) (c % 5));
    }, true);
    EXPECT_EQ (allocations, 0);
}
