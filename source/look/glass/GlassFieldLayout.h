#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>

/** Where a glass field places its caption, value and unit. The texts keep their
    measured widths even when together they are wider than the field. */
struct GlassFieldLayout
{
    juce::Rectangle<float> caption;   // zero width when there is no caption
    juce::Rectangle<float> value;
    juce::Rectangle<float> unit;      // zero width when there is no unit

    /** Lays the texts out in area from their measured widths (a caption or unit
        that is empty takes no room). */
    static GlassFieldLayout compute (juce::Rectangle<float> area,
                                     bool hasCaption, float captionTextWidth,
                                     float valueTextWidth,
                                     bool hasUnit, float unitTextWidth)
    {
        const auto captionWidth = hasCaption ? std::ceil (captionTextWidth) + 1.0f : 0.0f;
        const auto valueWidth = std::ceil (valueTextWidth);
        const auto unitWidth = hasUnit ? std::ceil (unitTextWidth) + 1.0f : 0.0f;
        const auto x = area.getX(), y = area.getY(), h = area.getHeight();

        GlassFieldLayout layout;
        auto pen = x + 9.0f;

        if (captionWidth > 0.0f)
        {
            layout.caption = { pen, y, captionWidth, h };
            pen += captionWidth + 6.0f;
        }
        else
        {
            layout.caption = { pen, y, 0.0f, h };
        }

        layout.value = { pen, y, valueWidth + 1.0f, h };
        layout.unit = { pen + valueWidth + 5.0f, y + 0.5f, unitWidth, h };
        return layout;
    }
};
