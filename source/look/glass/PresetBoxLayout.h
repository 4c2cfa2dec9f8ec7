#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>

/** Where the preset box puts its tag (right-aligned at the right end) and the
    preset name (from the left, in what the tag leaves). A very narrow box gives
    the tag all the room and the name none. */
struct PresetBoxLayout
{
    juce::Rectangle<float> tag;
    juce::Rectangle<int> name;

    static PresetBoxLayout compute (float width, float height, float tagTextWidth)
    {
        const auto room = std::max (0.0f, std::max (0.0f, width - 24.0f) + 2.0f);
        const auto tagWidth = std::min (room, std::ceil (tagTextWidth) + 2.0f);

        PresetBoxLayout layout;
        layout.tag = { 12.0f + room - tagWidth, 0.0f, tagWidth, height };
        layout.name = juce::Rectangle<float> (12.0f, 0.0f, std::max (0.0f, room - tagWidth - 8.0f), height)
                          .toNearestInt();
        return layout;
    }
};
