#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The painters shared by the views and the editor's title rows. Stateless;
    areas are in the painted component's own coordinates. Message thread only. */

/** A view panel's background: a dark rounded well lit from near its top left,
    a faint rim and a hairline highlight along the top. */
void drawPanelBackground (juce::Graphics& g, juce::Rectangle<float> area);

/** The glowing round mark of a title row, at most 14 px across, centred in the area:
    markColour at the rim, lightColour at a highlight just above the centre. */
void drawTitleMark (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour markColour, juce::Colour lightColour);

/** A title row: the accent mark, the title upper-cased in the panel title style,
    and a rule in the colour that fades out towards rightLimit (x, same space as area). */
void drawPanelTitle (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title,
                     juce::Colour colour, float rightLimit);

/** A soft glow of the colour around the ellipse inscribed in the area, blurred by radius. */
void drawShadow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, int radius);
