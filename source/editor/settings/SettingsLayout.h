#pragma once

#include <juce_graphics/juce_graphics.h>

/** The geometry of the settings call-out, kept apart from its components so tables can
    test it: the rows of a page, the page's size, and the tab strip above the page. */

/** The kinds of row a settings page holds. */
enum class SettingsRowKind
{
    toggle, slider, choice, button, heading, note
};

/** A page's fixed width, and the narrowest the tabs over it become. */
constexpr int settingsPageWidth = 272;
constexpr int settingsTabsMinWidth = 320;
/** The tab strip's height above the page. */
constexpr int settingsTabStripHeight = 38;

/** A row's height: 34 for a caption with a control, 30 for a heading, and for a note
    10 + 14 per started line of 40 characters (at least one line). */
int settingsRowHeight (SettingsRowKind kind, int noteLength = 0);

/** A page's height: 12 px margins above and below the rows. */
int settingsPageHeight (const juce::Array<int>& rowHeights);

/** Where a row's pieces go, for a row whose top is at top in a page of the given width. */
struct SettingsRowPlacement
{
    juce::Rectangle<int> label;
    juce::Rectangle<int> control;   // empty for headings and notes
    juce::Rectangle<int> rule;      // a heading's hairline; empty for other rows or a page too narrow

    static SettingsRowPlacement compute (SettingsRowKind kind, int top, int height, int pageWidth = settingsPageWidth);
};

/** The tabs' size over a page of the given size: at least 320 wide, the strip above. */
juce::Rectangle<int> settingsTabsSize (int pageWidth, int pageHeight);

/** The tab buttons' bounds in tabs of the given size: equal shares of the width less
    8 px each side, the last taking what is left, inside the strip's 5 px margins. */
juce::Array<juce::Rectangle<int>> settingsTabButtonBounds (int width, int height, int count);

/** The page's place in the tabs: centred below the strip. */
juce::Rectangle<int> settingsPageBounds (int tabsWidth, int pageWidth, int pageHeight);
