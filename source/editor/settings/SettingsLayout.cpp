/*
 * Pure integer geometry for the settings pages and the tab strip over them. Row heights add up to
 * the page height, each row's pieces are placed from its top and height, and the tabs are then
 * sized and split around the page. The row height and placement functions rely on the same 6 px
 * gap under a row, so they change together.
 */
#include "editor/settings/SettingsLayout.h"

#include <algorithm>

int settingsRowHeight (SettingsRowKind kind, int noteLength)
{
    switch (kind)
    {
        case SettingsRowKind::heading: return 30;
        // Adding 39 rounds the division up: 40 characters give one line and height 24, 41 give two
        // and 38. An empty note still gets one line.
        case SettingsRowKind::note:    return 10 + 14 * std::max (1, (std::max (0, noteLength) + 39) / 40);
        case SettingsRowKind::toggle:
        case SettingsRowKind::slider:
        case SettingsRowKind::choice:
        case SettingsRowKind::button:  break;
    }
    return 34;
}

int settingsPageHeight (const juce::Array<int>& rowHeights)
{
    int height = 24;
    for (auto h : rowHeights)
        height += h;
    return height;
}

SettingsRowPlacement SettingsRowPlacement::compute (SettingsRowKind kind, int top, int height, int pageWidth)
{
    // The row's inner height leaves 6 px below it before the next row.
    const int inner = height - 6;
    SettingsRowPlacement p;

    switch (kind)
    {
        case SettingsRowKind::heading:
        {
            // The text sits at the bottom of the inner height, at most 16 px high, and the
            // hairline 5 px above the row's bottom, under it.
            const int textHeight = std::min (inner, 16);
            // In a 30 px heading the inner height is 24, so the text spans 8 to 24 and the rule
            // sits at 25.
            p.label = { 12, top + inner - textHeight, 248, textHeight };
            if (pageWidth - 12 > 12)
                p.rule = { 12, top + height - 5, pageWidth - 24, 1 };
            break;
        }
        case SettingsRowKind::note:
            p.label = { 12, top, 248, inner };
            break;
        case SettingsRowKind::toggle:
            p.label = { 12, top, 130, inner };
            // Centres the 20 px switch in the inner height: a 34 px row has 28 inside, so it
            // starts 4 px down.
            p.control = { 144, top + (height - 26) / 2, 44, 20 };
            break;
        case SettingsRowKind::slider:
        case SettingsRowKind::choice:
        case SettingsRowKind::button:
            p.label = { 12, top, 130, inner };
            p.control = { 142, top, 118, inner };
            break;
    }
    return p;
}

juce::Rectangle<int> settingsTabsSize (int pageWidth, int pageHeight)
{
    return { std::max (settingsTabsMinWidth, pageWidth), pageHeight + settingsTabStripHeight };
}

juce::Array<juce::Rectangle<int>> settingsTabButtonBounds (int width, int height, int count)
{
    const int strip = std::min (height, settingsTabStripHeight);
    int room = std::max (0, width - 16);
    // The maximum avoids a division by zero when there are no tabs.
    const int share = room / std::max (count, 1);

    juce::Array<juce::Rectangle<int>> bounds;
    int x = 8;
    for (int i = 0; i < count; ++i)
    {
        // The last button absorbs the remainder: width 320 with five tabs leaves 304, so four get
        // 60 and the last 64.
        const int w = std::min (i == count - 1 ? room : share, room);
        bounds.add ({ x, 5, w, std::max (0, strip - 10) });
        x += w;
        room -= w;
    }
    return bounds;
}

juce::Rectangle<int> settingsPageBounds (int tabsWidth, int pageWidth, int pageHeight)
{
    // A 272 px page in 320 px tabs starts at x 24; a page wider than the tabs starts at 0.
    return { std::max (0, (tabsWidth - pageWidth) / 2), settingsTabStripHeight, pageWidth, pageHeight };
}
