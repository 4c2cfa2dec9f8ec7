#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

class OpaqueBandImage;

/** The oscilloscope's plot put together in one opaque image per paint: the panel's
    pixels under the plot, then the waveform over them, then one copy to the screen. The
    framework would blend a full-size translucent layer per paint; the plot sits inside
    the panel's opaque part, so copying it and touching only the waveform's own pixels
    gives the same picture at a fraction of the cost. */
class ScopeComposite
{
public:
    /** Starts a picture of the area (component pixels) from the background's opaque part;
        false, and nothing to draw, when the area is empty or not inside that part. */
    bool begin (const OpaqueBandImage& background, juce::Rectangle<int> area);

    /** Blends a circular column image over the picture, the column at writeColumn (the
        oldest) at the left edge. The image must be as large as the area. */
    void blendScrollingImage (const juce::Image& scopeImage, int writeColumn);

    /** Blends a trace over the picture column by column: the points ys (picture rows,
        i = 0 .. segments, spread evenly over the width) joined and stroked halfWidth to
        either side with round joins, each column in the colour of the strip's pixel for it. */
    void blendTrace (const float* ys, int segments, const juce::Image& colourStrip, float halfWidth);

    /** Copies the picture to where begin placed it. */
    void draw (juce::Graphics& g) const;

    const juce::Image& getImage() const noexcept { return picture; }

private:
    juce::Image picture;
    juce::Point<int> position;
    std::vector<float> stretch;     // the trace's segments, see traceStretch
};
