// The strips the spectral fill covers whole, checked against the framework's own
// rasterising of the fill path, and the picture copied into them.

#include <gtest/gtest.h>

#include "views/spectrum/CoveredFill.h"

#include <cmath>
#include <vector>

namespace
{
    const juce::Rectangle<float> area { 40.0f, 12.0f, 300.0f, 160.0f };

    struct Curve
    {
        const char* name;
        std::vector<juce::Point<float>> points;
    };

    /** One point per column from the first column on, at the levels a function gives. */
    std::vector<juce::Point<float>> columns (int first, int last, const std::function<float (int)>& y)
    {
        std::vector<juce::Point<float>> points;
        for (int c = first; c <= last; ++c)
            points.push_back ({ area.getX() + (float) c, y (c) });
        return points;
    }

    std::vector<Curve> curves()
    {
        juce::Random rng (5);
        std::vector<float> noise (400);
        for (auto& n : noise)
            n = rng.nextFloat();

        const int last = (int) area.getWidth() - 1;
        return {
            { "flat", columns (0, last, [] (int) { return 80.5f; }) },
            { "on whole rows", columns (0, last, [] (int c) { return (float) (40 + c % 7); }) },
            { "noise", columns (0, last, [&] (int c) { return 60.0f + 70.0f * noise[(size_t) c]; }) },
            { "steep teeth", columns (0, last, [] (int c) { return c % 2 == 0 ? 20.0f : 150.3f; }) },
            { "late start, early end", columns (37, last - 50, [&] (int c) { return 90.0f + 40.0f * noise[(size_t) c]; }) },
            { "near the bottom", columns (0, last, [&] (int c) { return area.getBottom() - 3.0f * noise[(size_t) c]; }) },
            // Undrawn columns leave long segments between the drawn ones.
            { "sparse", { { 40.0f, 100.0f }, { 90.0f, 30.0f }, { 91.0f, 160.0f }, { 200.0f, 60.7f }, { 339.0f, 120.0f } } },
        };
    }

    /** The fill path as the spectrum builds it: through the points, closed along the bottom. */
    juce::Path fillPath (const std::vector<juce::Point<float>>& points)
    {
        juce::Path p;
        p.startNewSubPath (points.front());
        for (size_t i = 1; i < points.size(); ++i)
            p.lineTo (points[i]);
        p.lineTo (area.getRight(), area.getBottom());
        p.lineTo (area.getX(), area.getBottom());
        p.closeSubPath();
        return p;
    }
}

// Every pixel of every strip is covered whole by the fill as the framework rasterises it,
// drawn at an offset as in a window; and the strips hold most of what lies two rows below
// the curve's lowest point, so that they are worth copying.
TEST (CoveredFill, StripsLieWhereTheFillCoversWhole)
{
    for (const auto& curve : curves())
    {
        juce::RectangleList<int> strips;
        CoveredFill::fullyCoveredStrips (curve.points.data(), (int) curve.points.size(), area, 24, strips);

        const juce::Point<int> offset (7, 31);
        juce::Image image (juce::Image::ARGB, 400, 220, true);
        {
            juce::Graphics g (image);
            g.setOrigin (offset);
            g.setColour (juce::Colours::white);
            g.fillPath (fillPath (curve.points));
        }

        int partial = 0;
        for (const auto& r : strips)
        {
            EXPECT_TRUE (area.toNearestInt().contains (r)) << curve.name;
            for (int y = r.getY(); y < r.getBottom(); ++y)
                for (int x = r.getX(); x < r.getRight(); ++x)
                    partial += image.getPixelAt (x + offset.x, y + offset.y).getAlpha() != 0xff ? 1 : 0;
        }
        EXPECT_EQ (partial, 0) << curve.name;

        float lowest = 0.0f;
        for (const auto& p : curve.points)
            lowest = std::max (lowest, p.y);
        const float below = (curve.points.back().x - curve.points.front().x) * (area.getBottom() - lowest - 3.0f);
        float held = 0.0f;
        for (const auto& r : strips)
            held += (float) (r.getWidth() * r.getHeight());
        EXPECT_GE (held, 0.9f * below) << curve.name;
    }
}

TEST (CoveredFill, NoStripsWithoutACurve)
{
    juce::RectangleList<int> strips;
    strips.add ({ 1, 2, 3, 4 });
    const juce::Point<float> one { 50.0f, 50.0f };
    CoveredFill::fullyCoveredStrips (&one, 1, area, 24, strips);
    EXPECT_TRUE (strips.isEmpty());

    const juce::Point<float> nan[] { { 50.0f, std::nanf ("") }, { 300.0f, std::nanf ("") } };
    CoveredFill::fullyCoveredStrips (nan, 2, area, 24, strips);
    EXPECT_TRUE (strips.isEmpty());
}

// The picture is the background's pixels at the plot with the fill drawn over them; a
// background with any translucent pixel there gives none.
TEST (CoveredFill, PictureIsTheFillOverTheBackground)
{
    const juce::Rectangle<int> plot (10, 6, 50, 30);
    juce::Image background (juce::Image::ARGB, 80, 50, true);
    {
        juce::Graphics g (background);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF203040u), 0.0f, 0.0f, juce::Colour (0xFF808890u), 80.0f, 50.0f, false));
        g.fillAll();
    }
    juce::Image fill (juce::Image::ARGB, plot.getWidth(), plot.getHeight(), true);
    {
        juce::Graphics g (fill);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x10E04020u), 0.0f, 0.0f, juce::Colour (0xF0102030u), 0.0f, 30.0f, false));
        g.fillAll();
    }

    const auto picture = CoveredFill::picture (background, plot, fill);
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getFormat(), juce::Image::RGB);

    auto expected = background.createCopy();
    {
        juce::Graphics g (expected);
        g.drawImageAt (fill, plot.getX(), plot.getY());
    }
    int differing = 0;
    for (int y = 0; y < plot.getHeight(); ++y)
        for (int x = 0; x < plot.getWidth(); ++x)
            differing += picture.getPixelAt (x, y) != expected.getPixelAt (x + plot.getX(), y + plot.getY()) ? 1 : 0;
    EXPECT_EQ (differing, 0);

    background.setPixelAt (plot.getRight() - 1, plot.getBottom() - 1, juce::Colour (0x80FFFFFFu));
    EXPECT_FALSE (CoveredFill::picture (background, plot, fill).isValid());
    EXPECT_FALSE (CoveredFill::picture (background, plot.withWidth (80), fill).isValid()) << "past the background";
}
