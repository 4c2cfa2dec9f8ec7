#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "tests/support/MessageLoop.h"

/** Shows a component as a window of its own on the test display (if it is not on the
    desktop yet) and gives that window the keyboard focus, so that the framework counts
    this process as the one in front. On Linux it does so only after a FocusIn or a focus
    grab of one of its windows; until then it closes call-outs within 200 ms and keeps no
    menu open. Returns whether the process is in front within the time given. */
inline bool focusOnDesktop (juce::Component& component, int timeoutMilliseconds = 3000)
{
    if (! component.isOnDesktop())
        component.addToDesktop (0);
    component.setVisible (true);

    // The server refuses the focus until the window is mapped; keep asking until then.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    while (juce::Time::getMillisecondCounter() < end)
    {
        if (auto* peer = component.getPeer())
        {
            if (juce::Process::isForegroundProcess() && peer->isFocused())
                return true;
            peer->grabFocus();
        }
        runMessageLoopFor (10);
    }
    return juce::Process::isForegroundProcess();
}
