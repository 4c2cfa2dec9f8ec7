/*
 * Versions the saved state and brings older trees up to the current schema. Migration rewrites the
 * theme index and then stamps the tree, and the stamp keeps a later load from remapping it again.
 */
#include "StateSchema.h"

const juce::Identifier& StateSchema::key()
{
    static const juce::Identifier id ("stateSchema");
    return id;
}

// The mapping is neither reversible nor repeatable: 2 and 4 both become 3, and a second pass would
// turn that 3 into 2. Unknown and non-finite values become 0.
int StateSchema::migrateThemeIndex (double oldValue) noexcept
{
    if (! std::isfinite (oldValue))
        return 0;

    // Schema 1 had six themes; schema 2 maps them onto its own indices.
    switch (juce::roundToInt (oldValue))
    {
        case 0: return 0;
        case 1: return 1;
        case 2: return 3;
        case 3: return 2;
        case 4: return 3;
        case 5: return 0;
        default: return 0;
    }
}

void stampStateSchema (juce::ValueTree& state)
{
    if (state.isValid())
        state.setProperty (StateSchema::key(), StateSchema::current, nullptr);
}

void migrateState (juce::ValueTree& state)
{
    if (! state.isValid())
        return;

    // A tree without a stamp counts as schema 1.
    const int schema = (int) state.getProperty (StateSchema::key(), 1);

    if (schema < StateSchema::current)
    {
        auto theme = state.getChildWithProperty ("id", "theme");
        if (theme.isValid())
        {
            const double old = (double) theme.getProperty ("value", 0.0);
            theme.setProperty ("value", (double) StateSchema::migrateThemeIndex (old), nullptr);
        }
    }

    stampStateSchema (state);
}
