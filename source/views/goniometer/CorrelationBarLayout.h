#pragma once

#include <juce_graphics/juce_graphics.h>

/** The geometry of the correlation bar inside its area: a 6 pixel track near the right
    edge on which +1 is at the top, 0 in the middle and -1 at the bottom, and a caption
    row of at most 22 pixels along the foot that reaches 64 pixels to the left of the
    area for the "CORR" caption and the value. */
struct CorrelationBarLayout
{
    float trackX = 0.0f, trackTop = 0.0f, trackHeight = 0.0f;
    float captionTop = 0.0f, captionHeight = 0.0f;
    float captionLeft = 0.0f, captionWidth = 0.0f;   // the caption row: x - 64 .. x + w

    static CorrelationBarLayout forArea (juce::Rectangle<float> area) noexcept;

    juce::Rectangle<float> track() const noexcept    { return { trackX, trackTop, 6.0f, trackHeight }; }

    /** The row of a correlation value. */
    float toY (float v) const noexcept               { return (trackTop + trackHeight) - (v + 1.0f) * trackHeight * 0.5f; }

    /** The bar from the middle of the track to the row of c (clamped to -1..1). */
    juce::Rectangle<float> bar (float c) const noexcept;

    /** The value's box for a text of the given width, right-aligned in the caption row,
        and the caption's box, ending 6 pixels left of it. */
    juce::Rectangle<float> valueBox (float textWidth) const noexcept;
    juce::Rectangle<float> captionBox (float valueTextWidth) const noexcept;
};

/** The correlation's value text: "+" for values at or above 0, two decimals, and a
    U+2212 minus for negative values ("+0.85", "\u22120.40"). A value that rounds to zero
    at two decimals reads as zero: "+0.00". */
juce::String correlationReadout (float c);

/** True when the readout shows a negative value (so the bar and the value take the
    negative colour); false for values that round to zero. */
bool correlationReadsNegative (float c);
