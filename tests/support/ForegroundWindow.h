#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "tests/support/MessageLoop.h"

/** Gives a component's desktop window the input focus, as a click on it would, and runs
    the message loop until the framework takes this program for the active one; returns
    whether it did. JUCE 7.0.5 closes the call-outs and popup menus of a program that is
    not active, and on a bare X server nothing else focuses a window. */
inline bool focusWindowOf (juce::Component& window, int timeoutMilliseconds = 3000)
{
    return runMessageLoopUntil ([&window]
    {
        if (juce::Process::isForegroundProcess())
            return true;
        // The focus is taken only once the window is mapped, so this is tried until it is.
        if (auto* peer = window.getPeer())
            peer->grabFocus();
        return juce::Process::isForegroundProcess();
    }, timeoutMilliseconds);
}
