#include "engine/state/LayoutValues.h"

#include "engine/state/StateValue.h"

#include <cmath>

namespace
{
    double readNumber (const juce::ValueTree& state, const char* key, double def)
    {
        return readStateNumber (state.getProperty (key)).value_or (def);
    }

    int readInt (const juce::ValueTree& state, const char* key, int def, int lo, int hi)
    {
        // Read as a number first so that huge or non-finite texts cannot overflow the int.
        const double d = readNumber (state, key, def);
        return (int) juce::jlimit ((double) lo, (double) hi, std::trunc (d));
    }

    float readFraction (const juce::ValueTree& state, const char* key, double def, double lo, double hi)
    {
        return (float) juce::jlimit (lo, hi, readNumber (state, key, def));
    }
}

LayoutValues LayoutValues::fromState (const juce::ValueTree& state)
{
    LayoutValues v;
    v.uiW = readInt (state, "uiW", 1200, 1200, 3200);
    v.uiH = readInt (state, "uiH", 660, 620, 2000);
    v.uiMeterW = readInt (state, "uiMeterW", 264, 150, 480);
    v.uiFracSpec = readFraction (state, "uiFracSpec", 0.56, 0.25, 0.8);
    v.uiFracScope = readFraction (state, "uiFracScope", 0.6, 0.2, 0.8);
    v.uiFracSg = readFraction (state, "uiFracSg", 0.5, 0.2, 0.8);
    v.uiCompact = readNumber (state, "uiCompact", 0.0) != 0.0 ? 1 : 0;
    return v;
}

void LayoutValues::writeTo (juce::ValueTree& state) const
{
    state.setProperty ("uiW", uiW, nullptr);
    state.setProperty ("uiH", uiH, nullptr);
    state.setProperty ("uiMeterW", uiMeterW, nullptr);
    state.setProperty ("uiFracSpec", (double) uiFracSpec, nullptr);
    state.setProperty ("uiFracScope", (double) uiFracScope, nullptr);
    state.setProperty ("uiFracSg", (double) uiFracSg, nullptr);
    state.setProperty ("uiCompact", uiCompact, nullptr);
}
