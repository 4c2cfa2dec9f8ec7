#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The schema of saved states and user presets. */
namespace StateSchema
{
    constexpr int current = 2;

    /** The key "stateSchema", one identifier for the whole process. */
    const juce::Identifier& key();

    /** The theme index of schema 2 for a theme value of schema 1. */
    int migrateThemeIndex (double oldValue) noexcept;
}

/** Sets "stateSchema" = 2 on a valid tree; does nothing on an invalid one. */
void stampStateSchema (juce::ValueTree& state);

/** Brings a tree of any schema to schema 2; does nothing on an invalid tree. */
void migrateState (juce::ValueTree& state);
