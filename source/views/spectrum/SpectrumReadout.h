#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The hover readout of the spectrum: the texts it shows and where its box goes. */

struct ReadoutPiece
{
    juce::String text;
    bool isUnit = false;   // units are drawn smaller and dimmer than values
};

/** The nine pieces for a frequency and a level: note, cents, "ct", a middle dot, the
    frequency (one decimal below 100 Hz, else none), "Hz", a middle dot, the level with one
    decimal and a minus sign, "dB". 440 Hz at -12.3 dB reads A4 +0 ct · 440 Hz · −12.3 dB. */
std::array<ReadoutPiece, 9> hoverReadoutPieces (float hz, float levelDb);

/** The box width for pieces of the given text widths: 18 plus each width rounded up
    plus 4 px. */
float hoverReadoutWidth (const float* pieceWidths, int count) noexcept;

/** The box: width as above, 24 px high, 12 px right of the pointer but kept 2 px inside
    the plot's right edge, 16 px below the plot's top. */
juce::Rectangle<float> hoverReadoutBox (float hoverX, juce::Rectangle<float> plot, float width) noexcept;
