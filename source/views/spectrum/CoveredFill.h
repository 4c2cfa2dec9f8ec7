#pragma once

#include <juce_graphics/juce_graphics.h>

/** The part of the spectral fill that covers its pixels whole.

    The fill runs from the curve down to the plot's bottom, closed along the plot's sides.
    Away from the curve and from the two closing sides it covers every pixel whole, and
    there the picture is always the same: the background with its grid and the fill blended
    over them at full cover. A paint copies that picture into the covered strips instead of
    painting the background there and blending the fill over it, and draws the fill as
    before only over the rest; the pixels come out the same. */
namespace CoveredFill
{
    /** Strips below the curve through the points (left to right, as the fill path joins
        them, closed to the bottom of the area) whose pixels the fill covers whole: for each
        stretch of stripWidth columns, from two rows below the lowest point of the curve
        over the stretch and a column either side, down to the area's bottom. The columns
        of the closing sides are left out. Empty for fewer than two points. */
    void fullyCoveredStrips (const juce::Point<float>* points, int count, juce::Rectangle<float> area, int stripWidth,
                             juce::RectangleList<int>& strips);

    /** The picture of the covered pixels over the plot: the part of the background at the
        plot's place, with the fill image drawn over it at the plot's top left, as an RGB
        image; invalid when the background is not opaque all over the plot. */
    juce::Image picture (const juce::Image& background, juce::Rectangle<int> plot, const juce::Image& fill);
}
