/*
 * Splits the area once, in forArea, into track and caption row; the other methods derive their
 * boxes from the stored numbers. The readout asks correlationReadsNegative for its sign, so text
 * and colour agree.
 */
#include "views/goniometer/CorrelationBarLayout.h"

#include "look/text/TextRules.h"

#include <algorithm>
#include <cmath>

CorrelationBarLayout CorrelationBarLayout::forArea (juce::Rectangle<float> area) noexcept
{
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    CorrelationBarLayout l;
    l.captionHeight = std::min (h, 22.0f);
    l.captionTop = y + h - l.captionHeight;
    l.trackX = x + w - 12.0f;
    l.trackTop = y + 6.0f;
    // An area 100 high leaves a track of 100 - 22 - 6 - 6 = 66, ending 6 pixels above the caption;
    // a very low area gives 0, not a negative height.
    l.trackHeight = std::max (std::max (h - l.captionHeight - 6.0f, 0.0f) - 6.0f, 0.0f);
    l.captionLeft = x - 64.0f;
    l.captionWidth = std::max (w + 64.0f, 0.0f);
    return l;
}

juce::Rectangle<float> CorrelationBarLayout::bar (float c) const noexcept
{
    const float y0 = toY (0.0f);
    const float y1 = toY (std::clamp (c, -1.0f, 1.0f));
    return { trackX, std::min (y0, y1), 6.0f, std::abs (y1 - y0) };
}

juce::Rectangle<float> CorrelationBarLayout::valueBox (float textWidth) const noexcept
{
    // Text 30.2 wide gets a box of 33, held to the caption row's width.
    const float vw = std::min (std::ceil (textWidth) + 2.0f, captionWidth);
    return { captionLeft + captionWidth - vw, captionTop, vw, captionHeight };
}

juce::Rectangle<float> CorrelationBarLayout::captionBox (float valueTextWidth) const noexcept
{
    const float vw = valueBox (valueTextWidth).getWidth();
    return { captionLeft, captionTop, std::max (captionWidth - vw - 6.0f, 0.0f), captionHeight };
}

juce::String correlationReadout (float c)
{
    return withMinusSign ((correlationReadsNegative (c) ? "" : "+") + fixedDecimals (c, 2));
}

bool correlationReadsNegative (float c)
{
    return showsNegative (c, 2);
}
