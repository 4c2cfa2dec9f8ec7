#pragma once

#include <juce_core/juce_core.h>

/** Where the preset arrows go: the position in a list of preset names (the factory names
    followed by the user names) after stepping from the current name by direction (-1 or
    +1), wrapping at both ends. The current name is found at its first exact match (letter
    case counts); a name not in the list steps to the first entry going forwards and to
    the last going backwards. -1 for an empty list. */
int steppedPresetPosition (const juce::StringArray& names, const juce::String& current, int direction);
