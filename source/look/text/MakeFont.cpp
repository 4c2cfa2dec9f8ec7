/*
 * Resolves a text style into a font, letting a positive height argument override the style's own.
 */
#include "look/text/MakeFont.h"

#include "look/text/EmbeddedTypefaces.h"
#include "look/text/FontShim.h"

juce::Font makeFont (const TextStyle& style, float height)
{
    const auto pointHeight = height > 0.0f ? height : style.height;
    return FontShim::fontFor (getEmbeddedTypefaces().get (style.face), pointHeight, style.tracking);
}
