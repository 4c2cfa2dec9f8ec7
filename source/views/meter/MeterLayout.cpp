/*
 * Splits the meter's height into rows by taking fixed heights from the top and bottom and leaving
 * the rest to the bars, then places the title row's two controls from the right edge inwards.
 */
#include "views/meter/MeterLayout.h"

#include <algorithm>

MeterLayout MeterLayout::forSize (float w, float h) noexcept
{
    MeterLayout layout;
    float y = 0.0f, rest = h;

    // Each take is capped at what is left, so heights never go negative; the 8 px gap below
    // shrinks likewise.
    auto takeTop = [&] (float rowHeight)
    {
        const float taken = std::min (rest, rowHeight);
        const juce::Rectangle<float> row (0.0f, y, w, taken);
        y += taken;
        rest -= taken;
        const float gap = std::min (rest, 8.0f);
        y += gap;
        rest -= gap;
        return row;
    };

    auto takeBottom = [&] (float rowHeight)
    {
        const float taken = std::min (rest, rowHeight);
        rest -= taken;
        return juce::Rectangle<float> (0.0f, y + rest, w, taken);
    };

    if (h >= vuMinHeight)
        layout.vuArea = takeTop (84.0f);

    if (h >= readoutMinHeight)
        layout.readoutArea = takeTop (70.0f);

    // Bottom rows are taken lowest first and touch each other. At h = 430 the top rows end at y =
    // 170, the title starts at 281 and the bars get 103 px.
    if (h >= loudnessMinHeight)
    {
        layout.loudnessStatsArea = takeBottom (59.0f);
        layout.loudnessMainArea = takeBottom (66.0f);
        layout.loudnessTitleArea = takeBottom (24.0f);
        rest -= std::min (rest, 8.0f);
    }

    layout.barArea = { 0.0f, y, w, rest };
    return layout;
}

LoudnessControlBounds LoudnessControlBounds::forTitleRow (juce::Rectangle<float> row) noexcept
{
    auto centred = [&row] (juce::Rectangle<float> slice, float width, float height)
    {
        return juce::Rectangle<float> (slice.getCentreX() - width * 0.5f, row.getCentreY() - height * 0.5f, width, height)
                   .toNearestInt();
    };

    // In a 300 px row starting at x = 0, RESET spans 238 to 300 and the box 128 to 232.
    LoudnessControlBounds bounds;
    auto remaining = row;
    const auto resetSlice = remaining.removeFromRight (std::min (62.0f, remaining.getWidth()));
    bounds.resetButton = centred (resetSlice, 62.0f, 22.0f);
    remaining.removeFromRight (std::min (remaining.getWidth(), 6.0f));
    const auto boxSlice = remaining.removeFromRight (std::min (remaining.getWidth(), 104.0f));
    bounds.targetBox = centred (boxSlice, 104.0f, 22.0f);
    return bounds;
}
