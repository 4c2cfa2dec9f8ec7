#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where everything goes in the compact strip: the grip at the left, the gear and MINI
    buttons at the right end, then the levels, the goniometer (a square of the strip's
    height), and the spectrum, spectrogram and oscilloscope sharing the rest. */
struct CompactLayout
{
    using R = juce::Rectangle<int>;

    static CompactLayout compute (int width, int height);

    R grip, gear, mini;
    R meter, gonio, spectrum, spectrogram, scope;
};
