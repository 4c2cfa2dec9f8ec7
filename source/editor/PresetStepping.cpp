/*
 * Turns a name and a direction into a wrapped list index.
 */
#include "editor/PresetStepping.h"

int steppedPresetPosition (const juce::StringArray& names, const juce::String& current, int direction)
{
    const int n = names.size();
    if (n == 0)
        return -1;

    const int i = names.indexOf (current);
    if (i < 0)
        return direction >= 1 ? 0 : n - 1;

    // The second modulo lifts negative remainders: from 0 of 5, stepping -1 gives 4.
    return ((i + direction) % n + n) % n;
}
