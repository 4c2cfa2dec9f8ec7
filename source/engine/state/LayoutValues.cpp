/*
 * Converts the layout values to and from properties on a state's root. Reading goes through one
 * number reader that supplies the default, then clamps, so a damaged or foreign state still gives
 * a usable layout. Writing does no clamping and stores the members as they are.
 */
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
        // Truncation drops the fraction before the limits apply: a "uiW" of 1300.9 gives 1300, and
        // one of 5000 gives 3200.
        return (int) juce::jlimit ((double) lo, (double) hi, std::trunc (d));
    }

    float readFraction (const juce::ValueTree& state, const char* key, double def, double lo, double hi)
    {
        // Clamped as a double and narrowed last; the limits come from float constants, so a
        // clamped value converts back to exactly that constant.
        return (float) juce::jlimit (lo, hi, readNumber (state, key, def));
    }
}

LayoutValues LayoutValues::fromState (const juce::ValueTree& state)
{
    LayoutValues v;
    v.uiW = readInt (state, "uiW", defaultW, minW, maxW);
    v.uiH = readInt (state, "uiH", defaultH, minH, maxH);
    v.uiMeterW = readInt (state, "uiMeterW", defaultMeterW, minMeterW, maxMeterW);
    v.uiFracSpec = readFraction (state, "uiFracSpec", defaultFracSpec, minFracSpec, maxFracSpec);
    v.uiFracScope = readFraction (state, "uiFracScope", defaultFracScope, minFracScope, maxFracScope);
    v.uiFracSg = readFraction (state, "uiFracSg", defaultFracSg, minFracSg, maxFracSg);
    // Any non-zero number counts as on, so 0.5 or -1 both give 1.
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
