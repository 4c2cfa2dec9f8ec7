/*
 * Pins the rectangles that FullLayout::compute and CompactLayout::compute return for fixed window
 * sizes, without opening a window. The full-layout cases start from the default Input, change a
 * few fields and compare exact pixels. Panels, splitters and views are cut from the same area, so
 * a change to one width or fraction moves several expectations together.
 */
#include <gtest/gtest.h>

#include "editor/layout/CompactLayout.h"
#include "editor/layout/FullLayout.h"

namespace
{
    using RF = juce::Rectangle<float>;
    using RI = juce::Rectangle<int>;
}

TEST (FullLayout, DefaultWindowWithTheDefaultLayoutValues)
{
    FullLayout::Input in;   // 1200 x 660, 0.56, 0.6, 0.5, 264
    in.hasSystemButton = true;
    const auto L = FullLayout::compute (in);

    EXPECT_EQ (L.meterPanel, RF (890, 64, 300, 538));
    EXPECT_EQ (L.meterSplitter, RF (882, 64, 8, 538));
    // A fraction applies to what is left after the 8 px splitter, then rounds: 0.56 x (538 - 8) =
    // 296.8 gives 297 here, and 0.6 x (872 - 8) = 518.4 gives the scope 518. The other panel takes
    // the rest. The split spans below still include the splitter.
    EXPECT_EQ (L.spectrumPanel, RF (10, 64, 872, 297));
    EXPECT_EQ (L.spectrumSplitter, RF (10, 361, 872, 8));
    EXPECT_EQ (L.scopePanel, RF (10, 369, 518, 233));
    EXPECT_EQ (L.scopeSplitter, RF (528, 369, 8, 233));
    EXPECT_EQ (L.gonioPanel, RF (536, 369, 346, 233));
    EXPECT_EQ (L.spectrumSplitSpan, 538);
    EXPECT_EQ (L.scopeSplitSpan, 872);
    EXPECT_EQ (L.spectrogramSplitSpan, 848);
    EXPECT_EQ (L.groupStart, 256);
    EXPECT_EQ (L.footBar.getY(), 610);
    EXPECT_EQ (L.headerBar, RF (10, 10, 1180, 44));
    EXPECT_EQ (L.gear, RF (1150, 18, 28, 28));
    EXPECT_EQ (L.help, RF (1118, 18, 28, 28));
    EXPECT_EQ (L.mini, RF (1086, 18, 28, 28));
    EXPECT_EQ (L.presetBox, RF (288, 18, 196, 28));
    EXPECT_EQ (L.system, RF (892, 18, 108, 28));
    EXPECT_EQ (L.headerDividers[0], 584);
    EXPECT_EQ (L.headerDividers[1], 809);
    EXPECT_EQ (L.spectrumView, RF (22, 94, 848, 255));
    EXPECT_EQ (L.scopeView, RF (22, 399, 494, 191));
    EXPECT_EQ (L.gonioView, RF (548, 399, 322, 191));
    EXPECT_EQ (L.meterView, RF (902, 94, 276, 498));   // 2 px taller than a content area
    EXPECT_FALSE (L.spectrogramPlaced);

    in.hasSystemButton = false;
    // Without the 108 px button and a 4 px gap the start moves right by half of 112, so the group
    // stays centred.
    EXPECT_EQ (FullLayout::compute (in).groupStart, 312);

    in.sideBySide = true;
    const auto S = FullLayout::compute (in);
    // The 848 px view loses 8 to the splitter, and each half gets 0.5 x 840 = 420.
    EXPECT_EQ (S.spectrumView, RF (22, 94, 420, 255));
    EXPECT_EQ (S.spectrogramSplitter, RF (442, 94, 8, 255));
    EXPECT_EQ (S.spectrogramView, RF (450, 94, 420, 255));
}

TEST (FullLayout, LevelsColumnWidthAndTheFootBar)
{
    struct Case { int meterW; float width; };
    // The column is meterW + 36, held to 300..480: 150 gives 186 and is raised to 300, 480 gives
    // 516 and is cut to 480.
    const Case cases[] { { 150, 300 }, { 264, 300 }, { 300, 336 }, { 444, 480 }, { 480, 480 } };
    for (auto c : cases)
    {
        FullLayout::Input in;
        in.meterW = c.meterW;
        EXPECT_EQ (FullLayout::compute (in).meterPanel.getWidth(), c.width) << c.meterW;
    }

    FullLayout::Input in;
    in.channelLabelText = 50.3f;
    in.focusLabelText = 70.0f;
    const auto L = FullLayout::compute (in);
    // A label is its measured text rounded up, plus 2: 50.3 becomes 51 + 2 = 53. All that follows
    // in the bar shifts with it.
    EXPECT_EQ (L.channelLabel, RF (21, 623, 53, 14));
    EXPECT_EQ (L.channelSelector, RF (84, 616, 230, 28));
    EXPECT_EQ (L.footDividers[0], 324);
    EXPECT_EQ (L.focusLabel, RF (337, 623, 72, 14));
    EXPECT_EQ (L.focusSelector, RF (419, 616, 210, 28));
    EXPECT_EQ (L.fftSize.getX(), 650);
    EXPECT_EQ (L.status.getX(), 650 + 106 + 134 + 114);
    EXPECT_EQ (L.status.getRight(), 19 + 1162);
}

TEST (FullLayout, TitleRowsFillFromTheRight)
{
    // A row wide enough, then one too narrow: a control keeps its width, centred on its slot.
    struct Case { RF row; float wanted; float slot; RF bounds; float rowWidthAfter; };
    // Each control also takes a 6 px gap: 848 - 100 - 6 = 742. In the 104 px row the control fits
    // but the gap does not, so the rest stops at 0 instead of -2.
    const Case cases[] {
        { { 22, 66, 848, 24 }, 100, 770, { 770, 67, 100, 22 }, 742 },
        { { 22, 66, 40, 24 }, 100, 22, { -8, 67, 100, 22 }, 0 },
        { { 0, 0, 104, 24 }, 100, 4, { 4, 1, 100, 22 }, 0 },
    };
    for (auto c : cases)
    {
        RF row = c.row, bounds;
        EXPECT_EQ (FullLayout::placeFromRight (row, c.wanted, bounds), c.slot);
        EXPECT_EQ (bounds, c.bounds);
        EXPECT_EQ (row.getWidth(), c.rowWidthAfter);
    }
}

TEST (CompactLayout, StripAt1920AndAt400)
{
    const auto L = CompactLayout::compute (1920, 160);
    EXPECT_EQ (L.grip, RI (4, 3, 10, 154));
    EXPECT_EQ (L.gear, RI (1882, 4, 24, 24));
    EXPECT_EQ (L.mini, RI (1873, 35, 42, 20));
    EXPECT_EQ (L.meter, RI (1596, 3, 272, 154));
    EXPECT_EQ (L.gonio, RI (1438, 3, 154, 154));
    // The meter and the square gonio are taken from the right first. The remaining three share
    // 1412 px as 0.4, 0.3 and the rest: 565, 424 and 423.
    EXPECT_EQ (L.spectrum, RI (14, 3, 565, 154));
    EXPECT_EQ (L.spectrogram, RI (583, 3, 424, 154));
    EXPECT_EQ (L.scope, RI (1011, 3, 423, 154));

    const auto N = CompactLayout::compute (400, 160);
    EXPECT_EQ (N.meter.getWidth(), 272);
    // The grip ends at 14 and the meter would start at 76, less a 4 px gap: 72 - 14 = 58. Nothing
    // is left for the other three, whose widths stop at 0.
    EXPECT_EQ (N.gonio.getWidth(), 58);
    EXPECT_EQ (N.spectrum.getWidth(), 0);
    EXPECT_EQ (N.spectrogram.getWidth(), 0);
    EXPECT_EQ (N.scope.getWidth(), 0);
}
