#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Shared pieces for the tests: the framework's message manager is started once
    for the whole test run by the test main; these helpers paint components
    headless and save images for a person to look at. */
namespace TestSupport
{
    /** Paints a component (sized to w x h first) into a new ARGB image. */
    juce::Image paintComponent (juce::Component& component, int width, int height);

    /** True when both images have the same size and every pixel alike. */
    bool samePixels (const juce::Image& a, const juce::Image& b);

    /** An image with a border of a sentinel colour around an inner sub-image, which starts
        transparent: whatever is painted or written into the inner image must leave every
        border pixel as it was. Pixel writers get the inner image's bitmap, whose rows lie
        inside the whole one, so a write past the inner edge lands in the border. */
    struct SentinelFrame
    {
        SentinelFrame (int width, int height, int border = 8);

        /** Paints a component (sized to the inner image first) into the inner image. */
        void paint (juce::Component& component);

        /** True when every border pixel still holds the sentinel. */
        bool borderUntouched() const;

        /** Pixels of the inner image that are not transparent. */
        int paintedPixels() const;

        static constexpr juce::uint32 sentinel = 0xFF13579Bu;
        const int border;
        juce::Image whole, inner;
    };

    /** The folder for images and logs that tests leave behind (created on demand). */
    juce::File artifactDirectory();

    /** Saves an image as PNG into the artifact folder when KAVELO_SAVE_IMAGES is set,
        or always when force is true; returns the file written (or an empty file). */
    juce::File saveImage (const juce::Image& image, const juce::String& name, bool force = false);
}
