#include <gtest/gtest.h>

#include "editor/settings/SettingsLayout.h"

namespace
{
    using R = juce::Rectangle<int>;
    using K = SettingsRowKind;
}

TEST (SettingsLayout, RowHeightsByKindAndNoteLength)
{
    struct Case { K kind; int noteLength; int height; };
    const Case cases[] {
        { K::toggle, 0, 34 }, { K::slider, 0, 34 }, { K::choice, 0, 34 }, { K::button, 0, 34 }, { K::heading, 0, 30 },
        // A note takes 14 px per started line of 40 characters, at least one line.
        { K::note, 83, 52 }, { K::note, 40, 24 }, { K::note, 0, 24 }, { K::note, 41, 38 }, { K::note, 1, 24 },
        { K::note, 80, 38 }, { K::note, 81, 52 },
    };
    for (auto c : cases)
        EXPECT_EQ (settingsRowHeight (c.kind, c.noteLength), c.height) << (int) c.kind << " " << c.noteLength;

    EXPECT_EQ (settingsPageHeight ({}), 24);
    EXPECT_EQ (settingsPageHeight ({ 34, 34, 34 }), 126);
    EXPECT_EQ (settingsPageHeight ({ 34, 34, 34, 30, 34, 52, 34, 34, 34, 34, 34, 34 }), 446);
}

TEST (SettingsLayout, RowPiecesInThePage)
{
    struct Case { K kind; int top, height; R label, control, rule; };
    const Case cases[] {
        // A control row: caption at the left, control in the right-hand 118 px.
        { K::choice, 12, 34, { 12, 12, 130, 28 }, { 142, 12, 118, 28 }, {} },
        { K::slider, 46, 34, { 12, 46, 130, 28 }, { 142, 46, 118, 28 }, {} },
        // A switch is 44 x 20, 4 px down in the row's 28 px caption height.
        { K::toggle, 12, 34, { 12, 12, 130, 28 }, { 144, 16, 44, 20 }, {} },
        // A heading at the fourth row of the spectrum page: the text at the bottom of the
        // inner height, its rule 5 px above the row's bottom.
        { K::heading, 114, 30, { 12, 122, 248, 16 }, {}, { 12, 139, 248, 1 } },
        // A heading row lower than 22 px keeps its text within the inner height.
        { K::heading, 0, 20, { 12, 0, 248, 14 }, {}, { 12, 15, 248, 1 } },
        { K::note, 300, 52, { 12, 300, 248, 46 }, {}, {} },
    };
    for (const auto& c : cases)
    {
        const auto p = SettingsRowPlacement::compute (c.kind, c.top, c.height);
        EXPECT_EQ (p.label, c.label) << (int) c.kind << " at " << c.top;
        EXPECT_EQ (p.control, c.control) << (int) c.kind << " at " << c.top;
        EXPECT_EQ (p.rule, c.rule) << (int) c.kind << " at " << c.top;
    }

    // The rule runs from 12 px to 12 px before the page's right edge, and only while that is
    // more than nothing.
    EXPECT_EQ (SettingsRowPlacement::compute (K::heading, 0, 30, 25).rule, R (12, 25, 1, 1));
    EXPECT_TRUE (SettingsRowPlacement::compute (K::heading, 0, 30, 24).rule.isEmpty());
    EXPECT_TRUE (SettingsRowPlacement::compute (K::heading, 0, 30, 0).rule.isEmpty());
}

TEST (SettingsLayout, TabStripSharesAndThePageBelowIt)
{
    struct Case { int width, height; std::vector<int> xs, widths; int buttonHeight; };
    const Case cases[] {
        { 320, 164, { 8, 68, 128, 188, 248 }, { 60, 60, 60, 60, 64 }, 28 },
        { 322, 768, { 8, 69, 130, 191, 252 }, { 61, 61, 61, 61, 62 }, 28 },
        // Too narrow for the margins: no button gets any width, none goes negative.
        { 10, 164, { 8, 8, 8, 8, 8 }, { 0, 0, 0, 0, 0 }, 28 },
        // Lower than the strip: the buttons shrink with it.
        { 320, 20, { 8, 68, 128, 188, 248 }, { 60, 60, 60, 60, 64 }, 10 },
        { 320, 6, { 8, 68, 128, 188, 248 }, { 60, 60, 60, 60, 64 }, 0 },
    };
    for (const auto& c : cases)
    {
        const auto bounds = settingsTabButtonBounds (c.width, c.height, 5);
        ASSERT_EQ (bounds.size(), 5);
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ (bounds[i], R (c.xs[(size_t) i], 5, c.widths[(size_t) i], c.buttonHeight))
                << c.width << " x " << c.height << ", tab " << i;
        }
    }
    EXPECT_EQ (settingsTabButtonBounds (320, 164, 1)[0], R (8, 5, 304, 28));
    EXPECT_TRUE (settingsTabButtonBounds (320, 164, 0).isEmpty());

    struct Size { int pageW, pageH; R tabs, page; };
    const Size sizes[] {
        { 272, 126, { 0, 0, 320, 164 }, { 24, 38, 272, 126 } },
        { 272, 730, { 0, 0, 320, 768 }, { 24, 38, 272, 730 } },
        { 400, 10, { 0, 0, 400, 48 }, { 0, 38, 400, 10 } },
    };
    for (auto s : sizes)
    {
        const auto tabs = settingsTabsSize (s.pageW, s.pageH);
        EXPECT_EQ (tabs, s.tabs);
        EXPECT_EQ (settingsPageBounds (tabs.getWidth(), s.pageW, s.pageH), s.page);
    }
}
