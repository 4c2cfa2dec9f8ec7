#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

// One framework initialisation (message manager on this thread) for the whole run.
// Without a display of its own the run takes the build's shared virtual display, which
// ctest starts before the tests that open windows (call-outs, menus).
// Processors of the standalone type capture system audio: they are given a sound server
// that does not exist, so no test reaches the machine's own (the tests that start a
// private daemon name theirs).
int main (int argc, char** argv)
{
   #ifdef KAVELO_TEST_DISPLAY
    setenv ("DISPLAY", KAVELO_TEST_DISPLAY, 0);
   #endif
    setenv ("PULSE_SERVER", KAVELO_NO_SOUND_SERVER, 1);
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
