// A kept outline paints what Graphics::strokePath paints, and follows a changed curve,
// stroke or scale.

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "views/spectrum/StrokedCurve.h"

#include <cmath>

namespace
{
    constexpr int side = 120;

    /** A jagged curve across the image, with steep steps and a long run, as a spectrum of
        noise draws them. */
    juce::Path jaggedCurve (int seed)
    {
        juce::Random rng (seed);
        juce::Path p;
        p.startNewSubPath (4.0f, 60.0f);
        for (int x = 5; x < side - 4; ++x)
            p.lineTo ((float) x, 20.0f + rng.nextFloat() * 80.0f);
        return p;
    }

    juce::Image blank() { return juce::Image (juce::Image::ARGB, side, side, true); }

    void paintWith (juce::Image& image, float scale, const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setColour (juce::Colour (0xC0E0A040u));
        draw (g);
    }

    juce::Image strokedDirectly (const juce::Path& curve, const juce::PathStrokeType& type, float scale)
    {
        auto image = blank();
        paintWith (image, scale, [&] (juce::Graphics& g) { g.strokePath (curve, type); });
        return image;
    }

    struct Step
    {
        int seed;
        float width, scale;
        bool changed;   // curveChanged() before the paint
    };
}

// One kept outline painted through a run of curves, widths and scales: every paint equals
// Graphics::strokePath's of the curve it was given, and only paints that follow a change
// make an outline.
TEST (StrokedCurve, PaintsWhatStrokePathPaintsAndFollowsEveryChange)
{
    const Step steps[] {
        { 1, 1.8f, 1.0f, true },
        { 1, 1.8f, 1.0f, false },    // unchanged: the kept outline
        { 2, 1.8f, 1.0f, true },     // a new curve
        { 2, 5.0f, 1.0f, false },    // another width
        { 2, 5.0f, 1.25f, false },   // another scale (a finer outline)
        { 3, 1.1f, 2.0f, true },
        { 3, 1.1f, 2.0f, false },
    };

    StrokedCurve kept;
    int made = 0;
    for (const auto& step : steps)
    {
        const auto curve = jaggedCurve (step.seed);
        const juce::PathStrokeType type (step.width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        if (step.changed)
            kept.curveChanged();

        auto image = blank();
        paintWith (image, step.scale, [&] (juce::Graphics& g) { kept.stroke (g, curve, type); });
        EXPECT_TRUE (TestSupport::samePixels (image, strokedDirectly (curve, type, step.scale)))
            << "seed " << step.seed << ", width " << step.width << ", scale " << step.scale;

        const bool remade = kept.getOutlinesMade() > made;
        const bool strokeOrScaleMoved = &step != steps && (step.width != (&step - 1)->width || step.scale != (&step - 1)->scale);
        EXPECT_EQ (remade, step.changed || strokeOrScaleMoved) << "seed " << step.seed << ", width " << step.width;
        made = kept.getOutlinesMade();
    }
}
