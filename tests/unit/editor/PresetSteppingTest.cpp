#include <gtest/gtest.h>

#include "editor/PresetStepping.h"

TEST (PresetStepping, NeighboursWrapAndUnknownNamesGoToTheEnds)
{
    const juce::StringArray factory { "Default", "Mix Bus", "Mastering", "DJ / Club" };
    juce::StringArray withUser (factory);
    withUser.addArray (juce::StringArray { "Alpha", "Mix Bus", "zed" });

    struct Case { const juce::StringArray* names; const char* current; int direction, position; };
    const Case cases[] {
        { &factory, "Default", 1, 1 },     { &factory, "Mix Bus", -1, 0 },
        { &factory, "DJ / Club", 1, 0 },   { &factory, "Default", -1, 3 },     // wraps at both ends
        { &withUser, "DJ / Club", 1, 4 },  { &withUser, "Default", -1, 6 },    // into and out of the user presets
        { &withUser, "zed", 1, 0 },        { &withUser, "Alpha", -1, 3 },
        { &withUser, "Mix Bus", 1, 2 },    // a user preset named like a factory one is found at the factory place
        { &withUser, "mix bus", 1, 0 },    { &withUser, "mix bus", -1, 6 },    // letter case counts
        { &withUser, "Gone", 1, 0 },       { &withUser, "Gone", -1, 6 },
    };
    for (auto c : cases)
        EXPECT_EQ (steppedPresetPosition (*c.names, c.current, c.direction), c.position)
            << c.current << " " << c.direction;

    EXPECT_EQ (steppedPresetPosition ({}, "Default", 1), -1);
}
