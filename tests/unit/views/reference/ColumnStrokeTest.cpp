#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include "views/reference/ColumnStroke.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
    constexpr int width = 420, height = 200;
    constexpr float x0 = 10.0f;

    /** The rows of a column at least half covered: first and last, or -1, -1. */
    std::pair<int, int> coveredRows (const juce::Image& image, int x)
    {
        int first = -1, last = -1;
        for (int y = 0; y < height; ++y)
            if (image.getPixelAt (x, y).getAlpha() >= 128)
            {
                if (first < 0)
                    first = y;
                last = y;
            }
        return { first, last };
    }

    juce::Image blank() { return juce::Image (juce::Image::ARGB, width, height, true); }
}

TEST (ColumnStroke, SpanOfOneColumn)
{
    struct Case { float y0, y1, top, bottom; };
    for (auto c : { Case { 100.0f, 100.0f, 99.3f, 100.7f }, Case { 100.0f, 140.0f, 99.3f, 140.7f },
                    Case { 140.0f, 100.0f, 99.3f, 140.7f }, Case { 50.25f, 50.75f, 49.55f, 51.45f } })
    {
        const auto span = columnStrokeSpan (c.y0, c.y1, 0.7f);
        EXPECT_FLOAT_EQ (span.top, c.top);
        EXPECT_FLOAT_EQ (span.bottom, c.bottom);
    }
}

// Against the framework's own 1.4 px stroke (round joins) of the same points: a smooth
// stretch, a jagged one with jumps of up to 120 rows, and flat steps. Every column covers
// the rows that the stroke covers there, to within one, except the stroke's sideways
// spill: a steep segment's stroke is 1.4 px wide across, so it reaches 0.7 px into the
// columns on either side (at least half covering a fifth of its rows there), where the
// column stroke keeps to its own column. It never covers rows that the stroke leaves.
TEST (ColumnStroke, CoversTheRowsOfAStrokedPath)
{
    constexpr int count = 400;
    std::vector<float> ys ((size_t) count);
    juce::Random rng (7);
    for (int i = 0; i < count; ++i)
        ys[(size_t) i] = i < 130 ? 100.0f + 60.0f * std::sin ((float) i * 0.05f)
                       : i < 270 ? 40.0f + rng.nextFloat() * 120.0f
                                 : 60.5f + (float) ((i / 20) % 3) * 30.0f;

    auto columns = blank(), stroked = blank();
    {
        juce::Graphics g (columns);
        g.setColour (juce::Colours::white);
        fillColumnStroke (g, x0, ys.data(), count, 0.7f);
    }
    {
        juce::Path path;
        path.startNewSubPath (x0, ys[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo (x0 + (float) i, ys[(size_t) i]);
        juce::Graphics g (stroked);
        g.setColour (juce::Colours::white);
        g.strokePath (path, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved));
    }
    TestSupport::saveImage (columns, "column-stroke");
    TestSupport::saveImage (stroked, "column-stroke-path");

    const auto rise = [&ys] (int i) { return i < 0 || i >= count - 1 ? 0.0f : std::abs (ys[(size_t) i + 1] - ys[(size_t) i]); };
    int compared = 0;
    for (int i = 0; i < count - 1; ++i)
    {
        const int x = (int) x0 + i;
        const auto mine = coveredRows (columns, x);
        const auto theirs = coveredRows (stroked, x);
        ASSERT_GE (mine.first, theirs.first - 1) << "column " << i;
        ASSERT_LE (mine.second, theirs.second + 1) << "column " << i;
        ASSERT_LE ((float) mine.first, std::min (ys[(size_t) i], ys[(size_t) i + 1])) << "column " << i;
        ASSERT_GE ((float) mine.second + 1.0f, std::max (ys[(size_t) i], ys[(size_t) i + 1])) << "column " << i;

        if (rise (i - 1) <= 5.0f && rise (i + 1) <= 5.0f)   // no steep neighbour spills into it
        {
            ASSERT_NEAR (mine.first, theirs.first, 1) << "column " << i;
            ASSERT_NEAR (mine.second, theirs.second, 1) << "column " << i;
            ++compared;
        }
    }
    EXPECT_GT (compared, 200);

    // Nothing before the first point or after the last.
    EXPECT_EQ (coveredRows (columns, (int) x0 - 1).first, -1);
    EXPECT_EQ (coveredRows (columns, (int) x0 + count - 1).first, -1);
}

// A point that is not a number is left out and its neighbours joined straight.
TEST (ColumnStroke, GapsAreJoinedStraight)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> ys { nan, 50.5f, nan, nan, nan, 90.5f, 90.5f, nan };
    auto image = blank();
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        fillColumnStroke (g, x0, ys.data(), (int) ys.size(), 0.7f);
    }
    EXPECT_EQ (coveredRows (image, (int) x0).first, -1);
    // Columns 1 .. 4 run from 50.5 to 90.5 in four steps of 10 rows.
    for (int c = 1; c <= 4; ++c)
    {
        const auto rows = coveredRows (image, (int) x0 + c);
        EXPECT_EQ (rows.first, 50 + 10 * (c - 1)) << c;
        EXPECT_EQ (rows.second, 50 + 10 * c) << c;
    }
    EXPECT_EQ (coveredRows (image, (int) x0 + 5), std::make_pair (90, 90));
    EXPECT_EQ (coveredRows (image, (int) x0 + 6).first, -1);
}
