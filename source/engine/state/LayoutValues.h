#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The seven layout values a state carries, with their defaults and accepted ranges. */
struct LayoutValues
{
    // The accepted ranges: the full-mode window size, the levels column's width and the
    // three splitter fractions. The editor keeps its window and splitters inside them too.
    static constexpr int minW = 1200, maxW = 3200;
    static constexpr int minH = 620, maxH = 2000;
    static constexpr int minMeterW = 150, maxMeterW = 480;
    static constexpr float minFracSpec = 0.25f, maxFracSpec = 0.8f;
    static constexpr float minFracScope = 0.2f, maxFracScope = 0.8f;
    static constexpr float minFracSg = 0.2f, maxFracSg = 0.8f;

    // The defaults (a fresh instance, and a state without the value).
    static constexpr int defaultW = 1200, defaultH = 660, defaultMeterW = 264;
    static constexpr float defaultFracSpec = 0.56f, defaultFracScope = 0.6f, defaultFracSg = 0.5f;

    int uiW = defaultW;
    int uiH = defaultH;
    int uiMeterW = defaultMeterW;
    float uiFracSpec = defaultFracSpec;
    float uiFracScope = defaultFracScope;
    float uiFracSg = defaultFracSg;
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
