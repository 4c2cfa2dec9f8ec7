#pragma once

#include <juce_core/juce_core.h>

/** Notes of the equal-tempered scale around A 440 Hz, as MIDI note numbers (69 = A4). */

/** The MIDI note nearest to a frequency: 12 log2 (f / 440) + 69 rounded, ties to even.
    Only meaningful for a positive, finite frequency. */
int nearestMidiNote (float hz) noexcept;

/** The note's letter name with its sharp and its octave: 69 gives A4, 60 gives C4. */
juce::String midiNoteName (int note);

/** The text of the note nearest to a frequency ("A4" for 440 Hz), empty when the frequency
    is not above 0 or not finite. */
juce::String noteNameForFrequency (float hz);

/** The pitch classes of the black keys: 1, 3, 6, 8 and 10. */
bool isBlackKey (int note) noexcept;

/** How far a frequency lies from its nearest note, in whole cents (-50..50); frequencies
    below 1 Hz count as 1 Hz. */
int centsFromNearestNote (float hz) noexcept;

/** "+" and the number for 0 cents and above, else the number with its own hyphen. */
juce::String centsText (int cents);
