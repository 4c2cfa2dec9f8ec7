#include <gtest/gtest.h>

#include "tests/realtime/FrameRig.h"
#include "views/meter/MeterComponent.h"

using FrameRig::set;

// The level meter's per-frame step allocates nothing: in every channel mode, with every
// focus (the band split and its warm-up) and every K scale.
TEST (MeterFrame, UpdateFrameAllocatesNothing)
{
    FrameRig::ViewRig<MeterComponent> rig (276, 498);
    auto& p = rig.processor;
    const auto signal = FrameRig::toneBlock (512);
    rig.view->updateFrame();

    EXPECT_EQ (FrameRig::allocationsAcross (p, *rig.view, signal, 20, [&p] (int c)
    {
        set (p, "channelMode", (float) (c % 5));
        set (p, "focus", (float) (c % 4));
        set (p, "meterScale", (float) (c % 4));
    }), 0);
}
