#pragma once

#include <juce_graphics/juce_graphics.h>

/** The work area (the screen less panels and docks) of the display that holds most of
    the given screen rectangle, in the framework's logical pixels. Where the desktop
    publishes one (_NET_WORKAREA on X11) that is used, else the display's own area;
    1920 x 1080 at the origin when there is no display at all. */
juce::Rectangle<int> desktopWorkArea (juce::Rectangle<int> screenArea);

/** The part of a display's area that a desktop work area leaves free (both in the same
    pixels); the display's area itself when they do not overlap. */
juce::Rectangle<int> clipToWorkArea (juce::Rectangle<int> displayArea, juce::Rectangle<int> desktopWorkArea);
