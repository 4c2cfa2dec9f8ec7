#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstdint>

/** A picture that changes rarely, kept in an image and drawn from it on every paint.
    It is rendered anew when its size, the context's physical pixel scale (so it stays
    sharp on scaled displays) or the caller's key (a value that stands for everything
    else the picture shows) changes; moving it costs nothing. Drawn at 1:1 on whole
    pixels, an opaque picture is copied, and a translucent one is drawn only over the box
    of its pixels that are not transparent (the others would blend to nothing). */
class CachedLayer
{
public:
    /** Draws the picture into area of g; painter (taking a juce::Graphics&) renders it,
        in coordinates whose origin is the area's top left, whenever it has to be made again. */
    template <typename Painter>
    void draw (juce::Graphics& g, juce::Rectangle<float> area, int64_t key, Painter&& painter)
    {
        if (area.isEmpty())
            return;

        const float scale = juce::jlimit (0.25f, 8.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
        const auto size = area.withZeroOrigin();
        if (image.isNull() || size != cachedSize || scale != cachedScale || key != cachedKey)
        {
            image = juce::Image (juce::Image::ARGB, juce::jmax (1, (int) std::ceil (size.getWidth() * scale)),
                                 juce::jmax (1, (int) std::ceil (size.getHeight() * scale)), true);
            juce::Graphics ig (image);
            ig.addTransform (juce::AffineTransform::scale (scale));
            painter (ig);
            findVisiblePart();
            cachedSize = size;
            cachedScale = scale;
            cachedKey = key;
        }

        blit (g, area.getTopLeft(), scale);
    }

    /** Forgets the picture, so the next draw renders it. */
    void reset() { image = {}; }

private:
    void blit (juce::Graphics& g, juce::Point<float> topLeft, float scale) const;
    void findVisiblePart();

    juce::Image image;
    juce::Rectangle<int> visible;   // the box of the picture's pixels that are not transparent
    bool opaque = false;            // every pixel of the picture opaque
    juce::Rectangle<float> cachedSize;
    float cachedScale = 0.0f;
    int64_t cachedKey = 0;
};
