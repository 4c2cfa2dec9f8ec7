#include <gtest/gtest.h>

#include "tests/realtime/FrameRig.h"
#include "views/goniometer/GoniometerComponent.h"
#include "views/scope/ScopeComponent.h"

using FrameRig::set;

// The oscilloscope's per-frame step allocates nothing once its size is set: triggered and
// scrolling, free-running, in every colour mode and focus, with the peak-history strip.
// (A new span or strip may size the image once, so each change is settled first.)
TEST (ScopeFrame, UpdateFrameAllocatesNothing)
{
    FrameRig::ViewRig<ScopeComponent> rig (1200, 400);
    auto& p = rig.processor;
    const auto signal = FrameRig::toneBlock (800);

    EXPECT_EQ (FrameRig::allocationsAcross (p, *rig.view, signal, 16, [&p] (int c)
    {
        set (p, "scopeMs", c < 8 ? 50.0f : 3000.0f);
        set (p, "scopeFree", c % 8 == 7 ? 1.0f : 0.0f);
        set (p, "scopeColorMode", (float) (c % 4));
        set (p, "focus", (float) ((c / 2) % 4));
        set (p, "scopePeakHist", c % 2 == 0 ? 1.0f : 0.0f);
    }, true), 0);
}

// The goniometer's per-frame step allocates nothing: in each mode and focus.
TEST (GoniometerFrame, UpdateFrameAllocatesNothing)
{
    FrameRig::ViewRig<GoniometerComponent> rig (322, 191);
    auto& p = rig.processor;
    const auto signal = FrameRig::toneBlock (800);

    // The pictures a mode draws with (the image, the spokes' raster) are made once per size.
    for (int mode = 0; mode < 3; ++mode)
    {
        set (p, "gonioMode", (float) mode);
        rig.view->updateFrame();
    }

    EXPECT_EQ (FrameRig::allocationsAcross (p, *rig.view, signal, 12, [&p] (int c)
    {
        set (p, "gonioMode", (float) (c % 3));
        set (p, "focus", (float) (c % 4));
    }), 0);
}
