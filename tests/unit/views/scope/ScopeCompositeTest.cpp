/*
 * Draws the same scope picture twice and compares the pixels: once with plain juce::Graphics calls
 * over a panel image, once through ScopeComposite. The composed side keeps one order: begin() with
 * the bands and the plot area, one blend call for the columns or the trace, then the bands drawn
 * into the target and the composite drawn over them. The column test compares whole images channel
 * by channel, while the trace test compares the first and last painted row per column, with a
 * tolerance in rows.
 */
#include <gtest/gtest.h>

#include "look/panels/PanelPainters.h"
#include "views/scope/ScopeColumnCoverage.h"
#include "views/scope/ScopeComposite.h"
#include "views/shared/OpaqueBandImage.h"

#include <cmath>
#include <vector>

// The composed plot must give the picture the framework's own drawing gives: the panel,
// then the column image blitted in two parts, or the trace stroked as a path.
namespace
{
    constexpr int panelW = 300, panelH = 160;
    const juce::Rectangle<int> plotArea (10, 10, 256, 126);

    juce::Image panelImage()
    {
        juce::Image image (juce::Image::ARGB, panelW, panelH, true);
        juce::Graphics g (image);
        drawPanelBackground (g, image.getBounds().toFloat());
        // A grid line through the plot, so the copied background is not uniform.
        g.setColour (juce::Colours::white.withAlpha (0.1f));
        g.fillRect (plotArea.getX(), plotArea.getCentreY(), plotArea.getWidth(), 1);
        return image;
    }

    // Returns the largest difference found in a single channel of a single pixel, or 0 for an
    // empty area. Nothing is averaged, so one wrong pixel is enough to fail a caller.
    int largestChannelDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        int worst = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                worst = std::max ({ worst, std::abs ((int) p.getRed() - (int) q.getRed()),
                                    std::abs ((int) p.getGreen() - (int) q.getGreen()),
                                    std::abs ((int) p.getBlue() - (int) q.getBlue()),
                                    std::abs ((int) p.getAlpha() - (int) q.getAlpha()) });
            }
        return worst;
    }

    // Rows of column x that differ from the bare panel by more than a faint trace would.
    std::pair<int, int> paintedRows (const juce::Image& picture, const juce::Image& panel, int x)
    {
        // Both stay -1 when no row passes the threshold, which is how the trace test recognises an
        // unpainted column.
        int first = -1, last = -1;
        for (int y = plotArea.getY(); y < plotArea.getBottom(); ++y)
        {
            const auto p = picture.getPixelAt (x, y), q = panel.getPixelAt (x, y);
            // Green alone decides, because the trace colour has green 255: over a background with
            // green 15, a row counts once the trace covers more than 40 / 240, a sixth of it.
            if (std::abs ((int) p.getGreen() - (int) q.getGreen()) > 40)
            {
                if (first < 0)
                    first = y;
                last = y;
            }
        }
        return { first, last };
    }
}

TEST (ScopeComposite, ScrollingPictureMatchesTheFrameworksBlitsForEveryWriteColumn)
{
    const auto panel = panelImage();
    const OpaqueBandImage bands (panel);

    // A column image with bars of varied height and colour, edges at fractional rows.
    juce::Image columns (juce::Image::ARGB, plotArea.getWidth(), plotArea.getHeight(), true);
    {
        juce::Image::BitmapData pixels (columns, juce::Image::BitmapData::readWrite);
        for (int c = 0; c < columns.getWidth(); ++c)
        {
            const float v = 0.9f * (float) std::sin (c * 0.11);
            // The limits on v put every bar on both sides of the zero line, so no column is empty.
            // The row is 63 - 58 v: column 0 has v = 0, is mirrored and runs from -0.1 to 0.1,
            // rows 57.2 to 68.8.
            const auto span = scopeColumnSpan (std::min (v, -0.1f), std::max (v, 0.05f), c % 3 == 0, 63.0f, 58.0f);
            const auto colour = juce::Colour::fromHSV ((float) c / 256.0f, 0.8f, 0.9f, 1.0f).getPixelARGB();
            writeScopeColumn (pixels.getPixelPointer (c, 0), pixels.lineStride, pixels.height, span, colour);
        }
    }

    // No wrap at all, the narrowest second part, a split well inside, and a first part only one
    // column wide.
    for (const int writeColumn : { 0, 1, 97, 255 })
    {
        juce::Image expected (juce::Image::ARGB, panelW, panelH, true);
        {
            juce::Graphics g (expected);
            g.drawImageAt (panel, 0, 0);
            const int w = plotArea.getWidth(), h = plotArea.getHeight();
            // The write column lands at the left edge of the plot. With 97, columns 97 to 255 go
            // to x 10 to 168, and columns 0 to 96 follow at x 169 to 265.
            g.drawImage (columns, plotArea.getX(), plotArea.getY(), w - writeColumn, h, writeColumn, 0, w - writeColumn, h);
            if (writeColumn > 0)
                g.drawImage (columns, plotArea.getX() + w - writeColumn, plotArea.getY(), writeColumn, h, 0, 0, writeColumn, h);
        }

        juce::Image composed (juce::Image::ARGB, panelW, panelH, true);
        {
            ScopeComposite composite;
            ASSERT_TRUE (composite.begin (bands, plotArea));
            composite.blendScrollingImage (columns, writeColumn);
            juce::Graphics g (composed);
            // The panel has to go first: it covers the plot area too and would paint over the
            // composite.
            bands.draw (g, 0, 0);
            composite.draw (g);
        }

        // One level leaves room for rounding in the blends. The whole image is compared, so the
        // panel around the plot is checked as well.
        EXPECT_LE (largestChannelDifference (expected, composed, expected.getBounds()), 1) << "write column " << writeColumn;
    }
}

TEST (ScopeComposite, TraceCoversTheRowsTheStrokedPathCovers)
{
    const auto panel = panelImage();
    const OpaqueBandImage bands (panel);
    // amp is 57.96 rows. With the factor 0.8 below, the tone stays between about rows 16.6 and
    // 109.4 of 126, so the plot's edge does not cut the stroke.
    const float centre = (float) plotArea.getHeight() * 0.5f, amp = (float) plotArea.getHeight() * 0.46f;

    // One to two segments per column, and a sparse trace: a steady tone, and a fast one of
    // steep edges and sharp turns, where sampling a column on a few lines instead of taking
    // the exact area may add a faint row at the tip.
    struct Case { double cycles; int tolerance; };
    for (const auto& tone : { Case { 3.0, 1 }, Case { 40.0, 2 } })
        for (const int segments : { 60, 256, 400, 511 })
        {
            const double cycles = tone.cycles;
            std::vector<float> rows ((size_t) segments + 1);
            for (int i = 0; i <= segments; ++i)
                rows[(size_t) i] = centre - 0.8f * amp * (float) std::sin (2.0 * juce::MathConstants<double>::pi * cycles * i / segments);

            const auto green = juce::Colour (0xff20ff40);
            juce::Image strip (juce::Image::ARGB, plotArea.getWidth(), 1, true);
            strip.clear (strip.getBounds(), green);

            juce::Image expected (juce::Image::ARGB, panelW, panelH, true);
            {
                juce::Graphics g (expected);
                g.drawImageAt (panel, 0, 0);
                juce::Path path;
                const float xScale = (float) plotArea.getWidth() / (float) segments;
                for (int i = 0; i <= segments; ++i)
                {
                    // The rows are relative to the plot, so its origin is added for the path,
                    // while blendTrace takes them as they are. With 60 segments the points lie
                    // 4.27 px apart.
                    const juce::Point<float> p ((float) plotArea.getX() + (float) i * xScale, (float) plotArea.getY() + rows[(size_t) i]);
                    if (i == 0)
                        path.startNewSubPath (p);
                    else
                        path.lineTo (p);
                }
                g.setColour (green);
                g.strokePath (path, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved));
            }

            juce::Image composed (juce::Image::ARGB, panelW, panelH, true);
            {
                ScopeComposite composite;
                ASSERT_TRUE (composite.begin (bands, plotArea));
                // 0.75 is half of the 1.5 px stroke width used for the path.
                composite.blendTrace (rows.data(), segments, strip, 0.75f);
                juce::Graphics g (composed);
                bands.draw (g, 0, 0);
                composite.draw (g);
            }

            // Leaves out the first and last plot column, where the trace begins and ends.
            for (int x = plotArea.getX() + 1; x < plotArea.getRight() - 1; ++x)
            {
                const auto a = paintedRows (expected, panel, x), b = paintedRows (composed, panel, x);
                // Without this, a column left unpainted in both pictures would give -1 twice and
                // pass as equal.
                ASSERT_GE (b.first, 0) << "column " << x;
                EXPECT_NEAR (a.first, b.first, tone.tolerance) << cycles << " cycles, " << segments << " segments, column " << x;
                EXPECT_NEAR (a.second, b.second, tone.tolerance) << cycles << " cycles, " << segments << " segments, column " << x;
            }

            // Outside the plot nothing changes.
            EXPECT_EQ (largestChannelDifference (panel, composed, { 0, 0, panelW, plotArea.getY() }), 0);
        }
}

TEST (ScopeComposite, RefusesAnAreaOutsideThePanelsOpaquePart)
{
    const OpaqueBandImage bands (panelImage());
    // One object takes all the calls below, so the last one also shows that a refusal does not
    // keep a later begin() from succeeding.
    ScopeComposite composite;

    EXPECT_FALSE (composite.begin (bands, { 0, 0, 50, 50 }));           // over a rounded corner
    EXPECT_FALSE (composite.begin (bands, { 10, 10, 0, 40 }));          // empty
    EXPECT_FALSE (composite.begin (OpaqueBandImage(), plotArea));       // no background
    EXPECT_TRUE (composite.begin (bands, plotArea));
}
