#include <gtest/gtest.h>

#include "look/Palette.h"
#include "look/panels/ColourMaps.h"
#include "tests/support/TestSupport.h"
#include "views/goniometer/DotRaster.h"
#include "views/goniometer/SpokeRaster.h"
#include "views/goniometer/TraceColourTable.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    constexpr int side = 24;

    juce::Image makeImage (bool withBackground)
    {
        juce::Image image (juce::Image::ARGB, side, side, true, juce::NativeImageType());
        if (withBackground)
        {
            juce::Graphics g (image);
            g.setColour (juce::Colour (0x80305070u));
            g.fillRect (0, 0, side / 2, side);
        }
        return image;
    }

    // The shapes as the renderer draws them: a 1 x 1 square with its top-left corner on
    // the point, or a circle of the diameter centred on it.
    void drawWithGraphics (juce::Image& image, float x, float y, float diameter, juce::Colour colour)
    {
        juce::Graphics g (image);
        g.setColour (colour);
        if (diameter > 1.0f)
            g.fillEllipse (x - diameter * 0.5f, y - diameter * 0.5f, diameter, diameter);
        else
            g.fillRect (juce::Rectangle<float> (x, y, 1.0f, 1.0f));
    }

    void drawWithRaster (juce::Image& image, float x, float y, float diameter, juce::Colour colour)
    {
        DotRaster raster;
        raster.setDiameter (diameter);
        juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
        raster.draw (data, x, y, colour.getPixelARGB());
    }

    struct Difference { int largest = 0; long coverageA = 0, coverageB = 0; };

    Difference compare (const juce::Image& a, const juce::Image& b)
    {
        Difference d;
        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                const auto* pa = da.getPixelPointer (x, y);
                const auto* pb = db.getPixelPointer (x, y);
                for (int c = 0; c < 4; ++c)
                    d.largest = std::max (d.largest, std::abs ((int) pa[c] - (int) pb[c]));
                d.coverageA += pa[3];
                d.coverageB += pb[3];
            }
        return d;
    }

    int writtenPixels (const juce::Image& image)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += image.getPixelAt (x, y).getAlpha() != 0 ? 1 : 0;
        return n;
    }
}

// The raster must put the same coverage where the renderer would: the square pixel for
// pixel, the circles to within what their 1/16 pixel placement moves (a few levels on
// their rim, 2 % of their total coverage).
TEST (GoniometerDotRaster, MatchesTheRenderersShapes)
{
    struct Row { float diameter; int tolerance; };
    const Row rows[] = { { 0.5f, 0 }, { 1.0f, 0 }, { 1.5f, 16 }, { 2.0f, 16 }, { 3.0f, 16 }, { 4.0f, 16 } };
    const juce::Colour colours[] = { classicMapColour (0.7f, 0.85f), Palette::bad, Palette::flat().withAlpha (0.85f) };

    for (const auto& row : rows)
        for (const bool background : { false, true })
            for (int k = 0; k < 40; ++k)
            {
                const float x = 8.0f + (float) k * 0.173f;
                const float y = 9.0f + (float) ((k * 7) % 40) * 0.137f;
                const auto colour = colours[k % 3];

                auto expected = makeImage (background);
                auto actual = makeImage (background);
                drawWithGraphics (expected, x, y, row.diameter, colour);
                drawWithRaster (actual, x, y, row.diameter, colour);

                const auto d = compare (expected, actual);
                SCOPED_TRACE (testing::Message() << "diameter " << row.diameter << " at " << x << ", " << y
                                                 << (background ? " over a background" : ""));
                EXPECT_LE (d.largest, row.tolerance);
                EXPECT_NEAR ((double) d.coverageB, (double) d.coverageA, row.tolerance == 0 ? 0.0 : 0.02 * (double) d.coverageA);
            }
}

TEST (GoniometerDotRaster, SmallDotsAreSinglePixelsOnWholeCoordinates)
{
    auto image = makeImage (false);
    drawWithRaster (image, 5.0f, 6.0f, 1.0f, Palette::bad);
    EXPECT_EQ (writtenPixels (image), 1);
    EXPECT_EQ (image.getPixelAt (5, 6), Palette::bad);

    auto circle = makeImage (false);
    drawWithRaster (circle, 5.0f, 6.0f, 1.5f, Palette::bad);
    EXPECT_GT (writtenPixels (circle), 1);
}

TEST (GoniometerDotRaster, NeverWritesOutsideTheImage)
{
    // A 1 x 1 image (the smallest the view makes) and a small one, hit by dots on and far
    // beyond the edges and by non-finite positions. The image sits inside a sentinel border
    // that every write past its edges would reach; the sanitizer build watches the rest.
    for (const int size : { 1, 5 })
        for (const float diameter : { 0.5f, 1.5f, 4.0f })
        {
            TestSupport::SentinelFrame frame (size, size);
            DotRaster raster;
            raster.setDiameter (diameter);
            {
                juce::Image::BitmapData data (frame.inner, juce::Image::BitmapData::readWrite);

                const float far = 1.0e9f, nanValue = std::numeric_limits<float>::quiet_NaN();
                const float positions[][2] = { { -0.6f, -0.6f }, { (float) size - 0.4f, (float) size - 0.4f },
                                               { -3.0f, 0.5f }, { 0.5f, (float) size + 2.5f }, { far, far },
                                               { -far, 0.0f }, { nanValue, 0.0f }, { 0.0f, std::numeric_limits<float>::infinity() },
                                               { 0.25f, 0.25f } };
                for (const auto& p : positions)
                    raster.draw (data, p[0], p[1], Palette::bad.getPixelARGB());
            }
            SCOPED_TRACE (testing::Message() << size << " x " << size << ", diameter " << diameter);
            EXPECT_TRUE (frame.borderUntouched());
            EXPECT_GT (frame.paintedPixels(), 0);   // the dots over the image are drawn
        }
}

TEST (GoniometerColourTable, MatchesTheMapAndTheFixedColours)
{
    // Levels 0..1 take the Classic map from 0.32 up: level 0 lies 0.02 past the 0.3 stop
    // (0x25103A, 8 % of the way to 0xA63BE0), and the levels 0.338, 0.632 and 0.853 land on
    // the stops at 0.55, 0.75 and 0.9.
    struct Row { float level; juce::uint32 rgb; };
    const Row rows[] { { 0.0f, 0x2F1346u }, { 0.3382353f, 0xA63BE0u }, { 0.6323529f, 0xDC73F2u },
                       { 0.8529412f, 0xF2BEF9u }, { 1.0f, 0xFFFFFFu } };

    for (const float alpha : { 0.85f, 0.9f })
    {
        const TraceColourTable table (alpha);
        const int alphaByte = juce::roundToInt (alpha * 255.0f);

        for (const auto& row : rows)
        {
            auto pixel = table.mapped (row.level);
            EXPECT_EQ ((int) pixel.getAlpha(), alphaByte);
            pixel.unpremultiply();
            const juce::Colour expected (row.rgb | 0xFF000000u);
            SCOPED_TRACE (testing::Message() << "level " << row.level << " at alpha " << alpha);
            // Within the framework's 8-bit blending and the premultiplied store.
            EXPECT_NEAR (pixel.getRed(), expected.getRed(), 3);
            EXPECT_NEAR (pixel.getGreen(), expected.getGreen(), 3);
            EXPECT_NEAR (pixel.getBlue(), expected.getBlue(), 3);
        }

        // Between the rows the colour brightens steadily with the level.
        int previous = -1;
        for (int i = 0; i <= 50; ++i)
        {
            auto pixel = table.mapped ((float) i / 50.0f + 0.0007f);
            pixel.unpremultiply();
            const int sum = pixel.getRed() + pixel.getGreen() + pixel.getBlue();
            EXPECT_GE (sum, previous) << i;
            previous = sum;
        }

        EXPECT_EQ (table.mapped (-1.0f).getNativeARGB(), table.mapped (0.0f).getNativeARGB());
        EXPECT_EQ (table.mapped (std::numeric_limits<float>::quiet_NaN()).getNativeARGB(), table.mapped (0.0f).getNativeARGB());
        EXPECT_EQ (table.mapped (7.0f).getNativeARGB(), table.mapped (1.0f).getNativeARGB());
        EXPECT_EQ (table.flatColour(), Palette::flat().withAlpha (alpha));
    }
    EXPECT_EQ (TraceColourTable::clipColour(), Palette::bad);
}

//==============================================================================
namespace
{
    constexpr int spokeImage = 160;
    const juce::Point<float> spokeCentre (80.0f, 77.5f);
    constexpr float spokeFull = 71.3f;
}

// Along the spoke the raster gives the renderer's own coverage; at the tip it cuts the
// last pixels by their centres, so there the difference is bounded, and the total
// coverage stays close.
TEST (GoniometerSpokeRaster, MatchesTheRenderersLinesAlongTheSpoke)
{
    SpokeRaster raster;
    raster.prepare (spokeImage, spokeImage, spokeCentre, spokeFull, 180);
    const auto colour = classicMapColour (0.6f, 0.9f);

    int worstAlong = 0, worstTip = 0;
    double worstTotal = 0.0;

    for (const int spoke : { 0, 1, 17, 44, 45, 60, 89, 90, 91, 122, 135, 150, 179 })
        for (const float length : { 1.0f, 2.7f, 10.0f, 33.3f, 50.5f, spokeFull })
        {
            juce::Image expected (juce::Image::ARGB, spokeImage, spokeImage, true, juce::NativeImageType());
            juce::Image actual (juce::Image::ARGB, spokeImage, spokeImage, true, juce::NativeImageType());

            const auto d = SpokeRaster::direction (spoke, 180);
            {
                juce::Graphics g (expected);
                g.setColour (colour);
                g.drawLine (spokeCentre.x, spokeCentre.y, spokeCentre.x + d.x * length, spokeCentre.y - d.y * length, 1.0f);
            }
            {
                juce::Image::BitmapData data (actual, juce::Image::BitmapData::readWrite);
                raster.draw (data, spoke, length, colour.getPixelARGB());
            }

            const auto area = raster.bounds (spoke, length);
            long sumExpected = 0, sumActual = 0;
            for (int y = 0; y < spokeImage; ++y)
                for (int x = 0; x < spokeImage; ++x)
                {
                    const int a = expected.getPixelAt (x, y).getAlpha(), b = actual.getPixelAt (x, y).getAlpha();
                    sumExpected += a;
                    sumActual += b;

                    if (a != 0 || b != 0)
                    {
                        EXPECT_TRUE (area.contains (x, y)) << "spoke " << spoke << " at " << x << ", " << y;
                    }

                    const float along = ((float) x + 0.5f - spokeCentre.x) * d.x - ((float) y + 0.5f - spokeCentre.y) * d.y;
                    auto& worst = along < length - 1.5f ? worstAlong : worstTip;
                    worst = std::max (worst, std::abs (a - b));
                }

            worstTotal = std::max (worstTotal, std::abs ((double) (sumActual - sumExpected)) / (double) std::max (sumExpected, 1L));
        }

    EXPECT_LE (worstAlong, 2);      // the renderer's own coverage, up to its blending's rounding
    EXPECT_LE (worstTip, 64);       // a fraction of the last pixel
    EXPECT_LE (worstTotal, 0.06);   // the shortest spokes are mostly tip
}

TEST (GoniometerSpokeRaster, StaysInsideTheImage)
{
    // A centre near a corner of a small image: the full spokes leave the image on most sides.
    SpokeRaster raster;
    raster.prepare (12, 9, { 2.0f, 2.5f }, 30.0f, 180);
    TestSupport::SentinelFrame frame (12, 9);
    {
        juce::Image::BitmapData data (frame.inner, juce::Image::BitmapData::readWrite);
        for (int b = -1; b <= 180; ++b)
            raster.draw (data, b, 30.0f, Palette::bad.getPixelARGB());
    }
    EXPECT_TRUE (frame.borderUntouched());
    EXPECT_GT (frame.paintedPixels(), 12 * 9 / 2);   // the spokes cover most of the image
}
