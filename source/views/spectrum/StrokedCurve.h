#pragma once

#include <juce_graphics/juce_graphics.h>

/** A curve's stroked outline, kept between paints. stroke() paints what
    Graphics::strokePath paints (the same outline, filled the same way), but makes the
    outline again only after curveChanged(), or for another stroke or another scale of
    the context: a paint that leaves the curve as it was (a hover readout moving over a
    still spectrum, an expose) fills the kept outline. A changed curve is stroked into the
    storage of the last outline, which allocates nothing once it is large enough. */
class StrokedCurve
{
public:
    /** The next stroke() makes the outline from the curve again. */
    void curveChanged() noexcept { valid = false; }

    void stroke (juce::Graphics& g, const juce::Path& curve, const juce::PathStrokeType& type);

    /** Outlines made so far. */
    int getOutlinesMade() const noexcept { return outlinesMade; }

private:
    juce::Path outline;
    juce::PathStrokeType madeWith { 0.0f };
    float madeAtScale = 0.0f;
    bool valid = false;
    int outlinesMade = 0;
};
