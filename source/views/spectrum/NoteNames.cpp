/*
 * Converts frequencies to note numbers, names and cents through one logarithmic position in which
 * a semitone is 1; a note number then splits into pitch class and octave.
 */
#include "views/spectrum/NoteNames.h"

#include <algorithm>
#include <cmath>

namespace
{
    const char* const noteNames[12] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    /** 12 log2 (f / 440) + 69, in double. */
    double midiPosition (double hz) noexcept
    {
        return 12.0 * std::log2 (hz / 440.0) + 69.0;
    }

    int pitchClass (int note) noexcept
    {
        // The second modulo brings negative notes into 0..11, as the name table needs: -1 leaves
        // remainder -1, which becomes 11.
        return ((note % 12) + 12) % 12;
    }
}

int nearestMidiNote (float hz) noexcept
{
    const double m = midiPosition (hz);
    if (! std::isfinite (m))
        return 0;
    // The limit comes before the cast because a double outside the range of int has no defined
    // conversion.
    return (int) std::nearbyint (juce::jlimit (-1.0e6, 1.0e6, m));   // ties to even
}

juce::String midiNoteName (int note)
{
    return juce::String (noteNames[pitchClass (note)]) + juce::String (note / 12 - 1);
}

juce::String noteNameForFrequency (float hz)
{
    if (! (hz > 0.0f) || ! std::isfinite (hz))
        return {};
    return midiNoteName (nearestMidiNote (hz));
}

bool isBlackKey (int note) noexcept
{
    switch (pitchClass (note))
    {
        case 1: case 3: case 6: case 8: case 10: return true;
        default: return false;
    }
}

int centsFromNearestNote (float hz) noexcept
{
    if (! std::isfinite (hz))
        return 0;
    const double m = midiPosition (std::max (hz, 1.0f));
    const double n = std::nearbyint (m);
    return (int) std::lround ((m - n) * 100.0);
}

juce::String centsText (int cents)
{
    return cents >= 0 ? "+" + juce::String (cents) : juce::String (cents);
}
