#include <gtest/gtest.h>

#include "editor/settings/SettingsTabs.h"
#include "tests/support/EditorTestRig.h"
#include "tests/support/WindowFocus.h"
#include "tests/support/MessageLoop.h"

namespace
{
    /** The editor in a window of its own on the shared display, that window focused, so that
        the call-outs it opens stay open as they would for a person using it. */
    struct EditorSettings : public testing::Test, public EditorTestRig
    {
        void TearDown() override
        {
            juce::PopupMenu::dismissAllActiveMenus();
            close();
            runMessageLoopFor (30);   // dismissed call-outs and menus go after both
        }

        KaveloAudioProcessorEditor& open (bool standalone = false)
        {
            auto& e = EditorTestRig::open (standalone);
            e.setTopLeftPosition (100, 100);
            e.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
            e.setVisible (true);
            EXPECT_TRUE (focusOnDesktop (e));
            return e;
        }

        /** Opens the settings as the gear's click does and waits for the call-out. */
        juce::CallOutBox& openSettings()
        {
            editor->gearButton.triggerClick();
            EXPECT_TRUE (runMessageLoopUntil ([this] { return editor->settingsCallOut != nullptr; }));
            return *editor->settingsCallOut.getComponent();
        }

        SettingsTabs* tabs() const { return dynamic_cast<SettingsTabs*> (editor->settingsContent.get()); }

        /** A tab's click as the framework delivers it. */
        void clickTab (int index)
        {
            tabs()->getTabButton (index).triggerClick();
            runMessageLoopUntil ([this, index] { return tabs()->getCurrentIndex() == index; });
        }

        juce::TextButton* pageButton (const juce::String& caption) const
        {
            for (auto* row : tabs()->getCurrentPage()->getRows())
                if (row->label->getText() == caption)
                    return dynamic_cast<juce::TextButton*> (row->control.get());
            return nullptr;
        }
    };
}

TEST_F (EditorSettings, TheGearOpensACallOutOnSpecThatFollowsItsTabs)
{
    auto& e = open();
    auto& box = openSettings();
    juce::Component::SafePointer<juce::CallOutBox> callOut (&box);
    ASSERT_NE (tabs(), nullptr);
    const int border = box.getBorderSize();

    // A window of its own at the gear, drawn with the editor's look, showing the first tab.
    EXPECT_TRUE (box.isOnDesktop());
    EXPECT_EQ (&box.getLookAndFeel(), &e.lookAndFeel);
    EXPECT_TRUE (box.getScreenBounds().expanded (border).contains (e.gearButton.getScreenBounds().getCentre()));
    EXPECT_EQ (tabs()->getCurrentIndex(), 0);
    EXPECT_EQ (tabs()->getCurrentPage()->getRows().size(), 21);
    EXPECT_EQ (box.getHeight(), 768 + 2 * border);
    EXPECT_EQ (box.getWidth(), 320 + 2 * border);

    // Still open a second later: the framework closes a call-out of a program that is not active.
    runMessageLoopFor (1000);
    ASSERT_NE (callOut.getComponent(), nullptr);
    EXPECT_TRUE (box.isVisible());

    // LEVELS shrinks the call-out to its content; the shown tab again builds a new page.
    clickTab (3);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return box.getHeight() == 164 + 2 * border; }));
    EXPECT_EQ (box.getHeight(), 164 + 2 * border);
    juce::Component::SafePointer<SettingsPanel> levels (tabs()->getCurrentPage());
    tabs()->getTabButton (3).triggerClick();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return levels == nullptr; }));
    ASSERT_NE (tabs()->getCurrentPage(), nullptr);
    EXPECT_EQ (tabs()->getCurrentPage()->getRows().size(), 3);
    EXPECT_EQ (box.getHeight(), 164 + 2 * border);

    clickTab (0);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return box.getHeight() == 768 + 2 * border; }));
    ASSERT_NE (callOut.getComponent(), nullptr);
}

TEST_F (EditorSettings, ADismissedCallOutTakesItsTabsPageAndAttachmentsWithIt)
{
    auto& e = open();
    auto& box = openSettings();
    juce::Component::SafePointer<juce::CallOutBox> callOut (&box);
    clickTab (1);   // SCOPE, its first row the "scopeMs" slider
    juce::Component::SafePointer<juce::Component> shownTabs (tabs());
    juce::Component::SafePointer<SettingsPanel> page (tabs()->getCurrentPage());
    juce::Component::SafePointer<juce::Component> slider (page->getRows()[0]->control.get());

    box.dismiss();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return callOut == nullptr && shownTabs == nullptr; }));
    EXPECT_EQ (e.settingsContent, nullptr);
    EXPECT_EQ (page.getComponent(), nullptr);
    EXPECT_EQ (slider.getComponent(), nullptr);

    // The parameter the slider was bound to reaches no attachment any more (under the
    // sanitizers a stale one would read freed memory); the editor lives on.
    processor->parameters.getParameter ("scopeMs")->setValueNotifyingHost (0.9f);
    processor->parameters.getParameter ("fftSize")->setValueNotifyingHost (0.0f);
    EXPECT_EQ (e.fftSizeBox.getSelectedId(), 1);

    openSettings();
    ASSERT_NE (tabs(), nullptr);
    EXPECT_EQ (tabs()->getCurrentIndex(), 0);
}

TEST_F (EditorSettings, ASecondOpeningReplacesTheFirstCallOut)
{
    auto& e = open();
    auto& first = openSettings();
    juce::Component::SafePointer<juce::CallOutBox> firstCallOut (&first);
    e.showSettings();
    juce::Component::SafePointer<juce::Component> secondTabs (tabs());
    ASSERT_NE (secondTabs.getComponent(), nullptr);

    // The first call-out goes; its holder must leave the new content alone.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return firstCallOut == nullptr; }));
    runMessageLoopFor (50);
    ASSERT_NE (secondTabs.getComponent(), nullptr);
    EXPECT_EQ (secondTabs.getComponent(), e.settingsContent.get());
    ASSERT_NE (e.settingsCallOut.getComponent(), nullptr);
    EXPECT_EQ (e.settingsCallOut->getHeight(), 768 + 2 * e.settingsCallOut->getBorderSize());
}

TEST_F (EditorSettings, EditorAndProcessorGoWithTheCallOutOpenOnEveryTab)
{
    // Under the sanitizers: nothing reads the editor, the processor or the pages once they
    // are gone, although the framework deletes the call-out later.
    for (int tab = 0; tab < 5; ++tab)
    {
        auto& e = open (true);
        processor->setSystemAudioMode (false);
        e.setCompactMode (true);
        runMessageLoopFor (20);
        auto& box = openSettings();
        juce::Component::SafePointer<juce::CallOutBox> callOut (&box);
        clickTab (tab);
        ASSERT_EQ (tabs()->getCurrentIndex(), tab);

        editor.reset();
        processor.reset();
        EXPECT_TRUE (runMessageLoopUntil ([&] { return callOut == nullptr; })) << tab;
        runMessageLoopFor (20);
        EXPECT_EQ (dynamic_cast<KaveloLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    }
}

TEST_F (EditorSettings, CompactMainRowsOpenThePresetMenuAndThePicker)
{
    auto& e = open();
    e.setCompactMode (true);
    runMessageLoopFor (20);
    openSettings();
    clickTab (4);
    ASSERT_EQ (tabs()->getCurrentPage()->getRows().size(), 12);   // the plug-in: no "System audio"

    auto* preset = pageButton ("Preset");
    ASSERT_NE (preset, nullptr);
    preset->triggerClick();
    runMessageLoopFor (100);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());   // a menu was open
    runMessageLoopFor (50);

    auto* pick = pageButton ("Flat color pick");
    ASSERT_NE (pick, nullptr);
    pick->triggerClick();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return e.colourCallOut != nullptr; }));
    EXPECT_NE (e.colourSelector.getComponent(), nullptr);
}
