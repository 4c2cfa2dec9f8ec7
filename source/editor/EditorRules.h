#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The editor's small rules, kept apart from the window so tests drive them with tables. */
namespace EditorRules
{
    /** The interface scale for the text of VABRIN_UI_SCALE: none when the text is empty
        (the scale is left alone); else its leading number, 1 below 1 (and for text without
        a number or "nan"), at most 4. */
    std::optional<float> uiScaleFromText (const juce::String& text);

    /** A layout fraction after a splitter drag: fraction + pixels / span within lo..hi;
        unchanged when the span is below 1. */
    float draggedFraction (float fraction, int pixels, int span, float lo, float hi);

    /** The levels column width after a meter splitter drag: dragging left widens it. */
    int draggedMeterWidth (int width, int pixels);

    /** value within lo..hi, testing the lower bound first (NaN gives lo). */
    float limitLowFirst (float value, float lo, float hi);
    int limitLowFirst (int value, int lo, int hi);

    /** The normalised value of channel-selector segment index (five choices). */
    inline float channelModeNormalised (int index) { return (float) index * 0.25f; }
}

/** Lets a refresh pass run at most once per 9.5 ms. */
struct RefreshThrottle
{
    /** True, and lastRunMs := now, when at least 9.5 ms passed since the last pass that ran. */
    static bool due (double nowMs, double& lastRunMs) noexcept
    {
        if (nowMs - lastRunMs < 9.5)
            return false;
        lastRunMs = nowMs;
        return true;
    }
};
