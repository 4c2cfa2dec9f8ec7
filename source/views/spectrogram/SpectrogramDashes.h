#pragma once

#include <juce_graphics/juce_graphics.h>

/** The dashed lines across the spectrogram at its labelled frequencies: 2 px dashes with
    4 px gaps, 1 px thick, from the area's left edge. They change only with the area, the
    display range and the scale, so their rectangles are kept and filled in one go. */
class SpectrogramDashes
{
public:
    /** The dashes for an area, range and scale (made again only when one of them changed). */
    const juce::RectangleList<float>& forArea (juce::Rectangle<float> area, float lowHz, float highHz, int scale);

private:
    juce::RectangleList<float> dashes;
    juce::Rectangle<float> madeFor;
    float madeLowHz = 0.0f, madeHighHz = 0.0f;
    int madeScale = -1;
};
