#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

// One framework initialisation (message manager on this thread) for the whole run.
// Without a display of its own the run takes the build's shared virtual display, which
// ctest starts before the tests that open windows (call-outs, menus).
int main (int argc, char** argv)
{
   #ifdef KAVELO_TEST_DISPLAY
    setenv ("DISPLAY", KAVELO_TEST_DISPLAY, 0);
   #endif
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
