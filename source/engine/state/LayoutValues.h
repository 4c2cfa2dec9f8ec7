#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The seven layout values a state carries, with their defaults and accepted ranges. */
struct LayoutValues
{
    int uiW = 1200;
    int uiH = 660;
    int uiMeterW = 264;
    float uiFracSpec = 0.56f;
    float uiFracScope = 0.6f;
    float uiFracSg = 0.5f;
    int uiCompact = 0;

    /** Reads the values from a state's root: absent or non-finite values take their
        default, every value is clamped into its accepted range. */
    static LayoutValues fromState (const juce::ValueTree& state);

    /** Writes the values onto a state's root, in the saved order. */
    void writeTo (juce::ValueTree& state) const;

    bool operator== (const LayoutValues& o) const noexcept
    {
        return uiW == o.uiW && uiH == o.uiH && uiMeterW == o.uiMeterW && uiFracSpec == o.uiFracSpec
            && uiFracScope == o.uiFracScope && uiFracSg == o.uiFracSg && uiCompact == o.uiCompact;
    }
    bool operator!= (const LayoutValues& o) const noexcept { return ! (*this == o); }
};
