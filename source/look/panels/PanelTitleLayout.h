#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>

/** Where a panel title row puts its mark (a square at most 14 px wide at the left),
    the upper-cased title after an 8 px gap, and the fading rule that runs from
    8 px after the text to 8 px before the right limit. Each piece takes what the
    row has left; the rule is always at least 8 px long, even when the text
    reaches or passes the right limit. */
struct PanelTitleLayout
{
    juce::Rectangle<float> mark;   // the area the title mark is centred in
    juce::Rectangle<float> text;   // the title's box (zero width when there is no room)
    float ruleStart = 0.0f;
    float ruleEnd = 0.0f;
    float ruleY = 0.0f;

    static PanelTitleLayout compute (juce::Rectangle<float> area, float titleTextWidth, float rightLimit)
    {
        const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

        PanelTitleLayout layout;
        const auto markWidth = std::min (w, 14.0f);
        layout.mark = { x, y, markWidth, h };

        auto room = w - markWidth;
        const auto gap = std::min (room, 8.0f);
        const auto textLeft = x + markWidth + gap;
        room -= gap;

        const auto boxWidth = std::min (room, std::ceil (titleTextWidth) + 2.0f);
        layout.text = { textLeft, y, std::max (0.0f, boxWidth), h };
        room -= boxWidth;

        layout.ruleStart = textLeft + boxWidth + std::min (room, 8.0f);
        layout.ruleEnd = std::max (rightLimit - 8.0f, layout.ruleStart + 8.0f);
        layout.ruleY = y + h * 0.5f;
        return layout;
    }
};
