/*
 * Builds the hover readout's text pieces, sums their measured widths and positions the box. The
 * width has to be computed before the box, which needs it to stay inside the right edge.
 */
#include "views/spectrum/SpectrumReadout.h"

#include "look/text/TextRules.h"
#include "views/spectrum/NoteNames.h"

#include <cmath>

std::array<ReadoutPiece, 9> hoverReadoutPieces (float hz, float levelDb)
{
    const juce::String dot (juce::CharPointer_UTF8 ("\xc2\xb7"));
    const auto frequency = hz < 100.0f ? juce::String (hz, 1) : juce::String (juce::roundToInt (hz));

    return { { { noteNameForFrequency (hz), false },
               { centsText (centsFromNearestNote (hz)), false },
               { "ct", true },
               { dot, true },
               { frequency, false },
               { "Hz", true },
               { dot, true },
               { withMinusSign (fixedDecimals (levelDb, 1)), false },
               { "dB", true } } };
}

float hoverReadoutWidth (const float* pieceWidths, int count) noexcept
{
    // Text widths of 10.2 and 7 give 18 + 15 + 11 = 44.
    float width = 18.0f;
    for (int i = 0; i < count; ++i)
        width += std::ceil (pieceWidths[i]) + 4.0f;
    return width;
}

juce::Rectangle<float> hoverReadoutBox (float hoverX, juce::Rectangle<float> plot, float width) noexcept
{
    // With the plot's right edge at 788 and a width of 200, a pointer at 700 gets x = 586, not
    // 712.
    const float x = juce::jmin (hoverX + 12.0f, plot.getRight() - width - 2.0f);
    return { x, plot.getY() + 16.0f, width, 24.0f };
}
