#include "engine/state/StateSchema.h"

#include "engine/state/StateValue.h"

#include <cmath>

const juce::Identifier& StateSchema::key()
{
    static const juce::Identifier id ("stateSchema");
    return id;
}

int StateSchema::migrateThemeIndex (double oldValue) noexcept
{
    // Beyond the int range roundToInt wraps, and a huge value could land on an old index.
    if (! std::isfinite (oldValue) || std::abs (oldValue) > 1.0e6)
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

    // Compared as a number: "2 or more" holds for the integer part exactly when it holds for the value.
    const double schema = readStateNumber (state.getProperty (StateSchema::key())).value_or (1.0);

    if (schema < StateSchema::current)
    {
        // Every child with the id, as the parameter tree applies each of them.
        for (auto child : state)
        {
            if (child.getProperty ("id").toString() != "theme")
                continue;

            const double old = readStateNumber (child.getProperty ("value")).value_or (0.0);
            child.setProperty ("value", (double) StateSchema::migrateThemeIndex (old), nullptr);
        }
    }

    stampStateSchema (state);
}
