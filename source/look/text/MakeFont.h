#pragma once

#include "look/text/TextStyle.h"

#include <juce_graphics/juce_graphics.h>

/** The font of a text style: its face (an unknown face gives uiRegular) at a
    point height (height above 0, else the style's own) with the style's tracking.
    A new font on every call; the typefaces themselves are made once. */
juce::Font makeFont (const TextStyle& style, float height = 0.0f);
