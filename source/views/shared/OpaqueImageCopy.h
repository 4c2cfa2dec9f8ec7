#pragma once

#include <juce_graphics/juce_graphics.h>

/** Draws an image whose every pixel is opaque at a whole-pixel position, with exactly the
    pixels drawImageAt would give.

    The software renderer converts and blends an image pixel by pixel even where it only
    has to copy it. When the target is the software renderer's, its transform a whole-pixel
    translation, its clip a list of rectangles, its opacity full and the target's pixel
    format the image's own, the rows inside the clip are copied straight into the target;
    otherwise the image goes through drawImageAt. An ARGB image with any pixel not fully
    opaque must not be drawn this way (it would replace, not blend). True when the rows were
    copied, false when the image went through drawImageAt (or was invalid). */
bool drawOpaqueImageAt (juce::Graphics& g, const juce::Image& image, int x, int y);
