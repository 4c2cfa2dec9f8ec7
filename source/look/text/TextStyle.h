#pragma once

#include "look/text/FontFace.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

/** A text style: face, size in points, line pitch, tracking, colour and caps.

    Only face, height and tracking shape the font (see makeFont). The line height,
    colour and caps flag describe the style for the painters: they set their
    colour themselves and hand texts of a caps style over in capitals. */
struct TextStyle
{
    int32_t face = FontFace::uiRegular;   // a FontFace value
    float height = 12.0f;                 // size in points
    float lineHeight = 14.0f;             // line pitch in points
    float tracking = 0.0f;                // extra letter spacing as a fraction of the font height
    juce::Colour colour;                  // the colour the style is drawn in
    bool caps = false;                    // meant for texts in capitals
};
