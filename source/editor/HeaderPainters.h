#pragma once

#include <juce_graphics/juce_graphics.h>

/** The window's own painters: the background, the header and foot bars, the panel
    frames and the brand mark. Free functions without state. */
void drawHeaderBackground (juce::Graphics& g, juce::Rectangle<float> area);
void drawBarBackground (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius);
void drawPanelFrame (juce::Graphics& g, juce::Rectangle<float> area);
void drawBrandMark (juce::Graphics& g, juce::Rectangle<float> area);

/** The foot bar's status text for an analysis rate: "48 kHz · BS.1770-4", "44.1 kHz · BS.1770-4". */
juce::String statusTextForRate (double sampleRate);
