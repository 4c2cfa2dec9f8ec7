/*
 * Checks the tab strip that shows one settings page at a time, and the holder that passes its size
 * on to a call-out. TabsRig supplies page factories that count their calls, so a test can tell a
 * new page from a kept one. Choosing a tab runs its factory, drops the previous page and resizes
 * the tabs; the holder follows the tabs and the call-out follows the holder. Clicks are posted, so
 * they count only once the message loop has run.
 */
#include <gtest/gtest.h>

#include "editor/CallOutHolder.h"
#include "editor/settings/SettingsTabs.h"
#include "engine/KaveloAudioProcessor.h"
#include "tests/support/MessageLoop.h"

#include <array>

namespace
{
    /** Tabs over pages of 3, 21 and 7 slider rows, counting the pages each tab builds. */
    struct TabsRig
    {
        TabsRig()
        {
            std::vector<SettingsTabs::PageFactory> factories;
            for (int t = 0; t < 3; ++t)
                factories.push_back ([this, t]
                {
                    ++built[(size_t) t];
                    auto page = std::make_unique<SettingsPanel> (processor.parameters);
                    for (int r = 0; r < rowCounts[(size_t) t]; ++r)
                        page->addSlider ("Row", "tilt");
                    page->updateSize();
                    return page;
                });
            // The first page is built inside this constructor call, so the factory for tab 0 runs
            // at once and needs the rig's other members ready.
            tabs = std::make_unique<SettingsTabs> (juce::StringArray { "A", "B", "C" }, std::move (factories));
        }

        /** A click as the framework delivers it (posted, then handled by the button). */
        void click (int tab)
        {
            tabs->getTabButton (tab).triggerClick();
            runMessageLoopFor (20);
        }

        // The order of these members matters. The factories hold this and use the three members
        // before tabs, so tabs comes last: it is created after them and destroyed before them.
        KaveloAudioProcessor processor;
        const std::array<int, 3> rowCounts { 3, 21, 7 };
        std::array<int, 3> built {};
        std::unique_ptr<SettingsTabs> tabs;
    };
}

TEST (SettingsTabs, BuildsTheFirstTabAndTakesEachPagesSize)
{
    TabsRig rig;
    auto& tabs = *rig.tabs;
    EXPECT_EQ (rig.built, (std::array<int, 3> { 1, 0, 0 }));
    EXPECT_EQ (tabs.getCurrentIndex(), 0);
    // The page's 272 px plus 24 on each side give 320. Its 24 + 3 x 34 = 126 plus the 38 above it
    // give 164.
    EXPECT_EQ (tabs.getBounds(), juce::Rectangle<int> (0, 0, 320, 164));
    ASSERT_NE (tabs.getCurrentPage(), nullptr);
    EXPECT_EQ (tabs.getCurrentPage()->getBounds(), juce::Rectangle<int> (24, 38, 272, 126));
    EXPECT_EQ (tabs.getCurrentPage()->getParentComponent(), &tabs);

    for (int i = 0; i < 3; ++i)
    {
        auto& b = tabs.getTabButton (i);
        EXPECT_EQ (b.getRadioGroupId(), 7001);
        EXPECT_TRUE (b.getClickingTogglesState());
        EXPECT_EQ (b.getToggleState(), i == 0);
        EXPECT_EQ (b.isConnectedOnLeft(), i > 0);
        EXPECT_EQ (b.isConnectedOnRight(), i < 2);
    }
    // 304 px shared by three tabs is 101 each, and the last takes the odd pixel: x is 8 + 2 x 101
    // = 210, width 102.
    EXPECT_EQ (tabs.getTabButton (2).getBounds(), juce::Rectangle<int> (210, 5, 102, 28));

    // The tabs keep their position as they resize.
    tabs.setTopLeftPosition (30, 40);
    tabs.selectTab (1);
    EXPECT_EQ (tabs.getBounds(), juce::Rectangle<int> (30, 40, 320, 24 + 21 * 34 + 38));
    EXPECT_TRUE (tabs.getTabButton (1).getToggleState());
    EXPECT_FALSE (tabs.getTabButton (0).getToggleState());

    // Out of range: the nearest tab.
    tabs.selectTab (9);
    EXPECT_EQ (tabs.getCurrentIndex(), 2);
    tabs.selectTab (-3);
    EXPECT_EQ (tabs.getCurrentIndex(), 0);
    EXPECT_EQ (tabs.getHeight(), 164);
}

TEST (SettingsTabs, EveryClickBuildsTheChosenPageOnce)
{
    TabsRig rig;
    auto& tabs = *rig.tabs;
    // A SafePointer turns null when its component is deleted, which is how the test sees that the
    // old page is gone.
    juce::Component::SafePointer<SettingsPanel> first (tabs.getCurrentPage());

    // Another tab: one page of that tab, none of the tab that was turned off.
    rig.click (1);
    // The radio group also changes the state of the button it turns off. That change must not
    // build a page, so tab 0 stays at 1.
    EXPECT_EQ (rig.built, (std::array<int, 3> { 1, 1, 0 }));
    EXPECT_EQ (tabs.getCurrentIndex(), 1);
    EXPECT_EQ (first.getComponent(), nullptr);
    EXPECT_TRUE (tabs.getTabButton (1).getToggleState());
    EXPECT_FALSE (tabs.getTabButton (0).getToggleState());

    // The shown tab again: a new page all the same.
    juce::Component::SafePointer<SettingsPanel> shown (tabs.getCurrentPage());
    // Tab 1 is already on and stays on, so building a page cannot depend on its toggle state
    // changing.
    rig.click (1);
    EXPECT_EQ (rig.built, (std::array<int, 3> { 1, 2, 0 }));
    EXPECT_EQ (shown.getComponent(), nullptr);
    ASSERT_NE (tabs.getCurrentPage(), nullptr);
    EXPECT_TRUE (tabs.getTabButton (1).getToggleState());

    rig.click (2);
    rig.click (0);
    // Tab 0 was built at the start and by the last click, tab 1 by two clicks, tab 2 by one.
    EXPECT_EQ (rig.built, (std::array<int, 3> { 2, 2, 1 }));
    EXPECT_EQ (tabs.getHeight(), 164);
}

TEST (SettingsTabs, TheCallOutTakesTheContentsSizeOnEveryTab)
{
    // A call-out follows only its direct content, the holder: the holder follows the tabs.
    TabsRig rig;
    auto& tabs = *rig.tabs;
    juce::Component parent;
    // High enough for the tallest content here, 776 px.
    parent.setBounds (0, 0, 1600, 1200);
    CallOutHolder holder (tabs);
    // Declared after the tabs, parent and holder that it works with, so it is destroyed before
    // them.
    juce::CallOutBox box (holder, { 700, 10, 28, 28 }, &parent);
    const int border = box.getBorderSize();

    EXPECT_EQ (holder.getBounds().getWidth(), 320);
    EXPECT_EQ (box.getHeight(), 164 + 2 * border);

    tabs.selectTab (1);
    EXPECT_EQ (holder.getHeight(), 24 + 21 * 34 + 38);
    // The border counts twice, above and below the content: 776 + 2 x border.
    EXPECT_EQ (box.getHeight(), 24 + 21 * 34 + 38 + 2 * border);
    EXPECT_EQ (tabs.getBounds(), holder.getLocalBounds());

    tabs.selectTab (2);
    EXPECT_EQ (box.getHeight(), 24 + 7 * 34 + 38 + 2 * border);
    EXPECT_EQ (box.getWidth(), 320 + 2 * border);
}

TEST (SettingsTabs, TheHolderRunsItsClosingActionWhenItGoes)
{
    juce::Component content;
    content.setSize (10, 20);
    int closed = 0;
    {
        // The inner scope ends the holder's life while content and closed still exist; the action
        // writes to closed by reference.
        CallOutHolder holder (content, [&closed] { ++closed; });
        EXPECT_EQ (holder.getHeight(), 20);
        EXPECT_EQ (closed, 0);
    }
    EXPECT_EQ (closed, 1);
    // The holder does not own its content: it lets go of the component, which lives on without a
    // parent.
    EXPECT_EQ (content.getParentComponent(), nullptr);
}
