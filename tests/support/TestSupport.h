#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Shared pieces for the tests: the framework's message manager is started once
    for the whole test run by the test main; these helpers paint components
    headless and save images for a person to look at. */
namespace TestSupport
{
    /** Paints a component (sized to w x h first) into a new ARGB image. */
    juce::Image paintComponent (juce::Component& component, int width, int height);

    /** The folder for images and logs that tests leave behind (created on demand). */
    juce::File artifactDirectory();

    /** Saves an image as PNG into the artifact folder when KAVELO_SAVE_IMAGES is set,
        or always when force is true; returns the file written (or an empty file). */
    juce::File saveImage (const juce::Image& image, const juce::String& name, bool force = false);
}
