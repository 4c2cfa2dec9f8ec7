/*
 * Turns scale text, splitter drags and sizes into bounded values; both drag functions end in
 * limitLowFirst().
 */
#include "editor/EditorRules.h"

#include "engine/state/LayoutValues.h"

#include <cmath>

namespace EditorRules
{
    std::optional<float> uiScaleFromText (const juce::String& text)
    {
        if (text.isEmpty())
            return std::nullopt;

        const float value = text.getFloatValue();
        // NaN compares false against both limits; it means the default scale.
        if (std::isnan (value) || value < 1.0f)
            return 1.0f;
        return std::min (value, 4.0f);
    }

    float limitLowFirst (float value, float lo, float hi)
    {
        // Negated so that NaN, which fails every comparison, gives lo; with value < lo it would
        // pass through std::min unchanged.
        if (! (value >= lo))
            return lo;
        return std::min (value, hi);
    }

    int limitLowFirst (int value, int lo, int hi)
    {
        if (value < lo)
            return lo;
        return std::min (value, hi);
    }

    float draggedFraction (float fraction, int pixels, int span, float lo, float hi)
    {
        if (span < 1)
            return fraction;
        // A fraction of 0.5 dragged 30 px over a span of 600 becomes 0.55, if hi allows it.
        return limitLowFirst (fraction + (float) pixels / (float) span, lo, hi);
    }

    int draggedMeterWidth (int width, int pixels)
    {
        return limitLowFirst (width - pixels, LayoutValues::minMeterW, LayoutValues::maxMeterW);
    }
}
