#pragma once

#include <juce_graphics/juce_graphics.h>

/** Multiplies every pixel of an ARGB image inside an area (colour and alpha, as it is
    premultiplied) by an amount 0..1, with the framework's own arithmetic (for the whole
    image, Image::multiplyAllAlphas gives the same pixels), skipping the pixels that are
    already clear, which in a fading trace are most of them. The caller passes an area that
    holds every lit pixel (the whole image when it does not know better). Returns the
    smallest rectangle that holds every pixel still lit (empty when none is). Images of
    other formats are left alone. */
juce::Rectangle<int> fadeImage (juce::Image& image, float amount, juce::Rectangle<int> area);

inline juce::Rectangle<int> fadeImage (juce::Image& image, float amount)
{
    return fadeImage (image, amount, image.getBounds());
}
