#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

#include "editor/settings/SettingsPanel.h"

/** The settings call-out's content: a strip of tab buttons over the page of the chosen
    tab. Every choice of a tab, the shown one included, builds its page afresh from the
    tab's factory, so a page shows the state of the moment it was built. The tabs take
    the size of the page and the strip on every tab. */
class SettingsTabs : public juce::Component
{
public:
    using PageFactory = std::function<std::unique_ptr<SettingsPanel>()>;

    SettingsTabs (const juce::StringArray& tabNames, std::vector<PageFactory> factories);
    ~SettingsTabs() override;

    /** Shows a tab (limited to the tabs there are): destroys the shown page and builds
        the tab's page anew. */
    void selectTab (int index);

    int getCurrentIndex() const noexcept                  { return currentIndex; }
    SettingsPanel* getCurrentPage() const noexcept        { return currentPage.get(); }
    int getNumTabs() const noexcept                       { return tabButtons.size(); }
    juce::TextButton& getTabButton (int index) const      { return *tabButtons.getUnchecked (index); }

    void resized() override;

private:
    /** A tab button's click: the tab, unless the click only turned that button off
        because another tab of the group was chosen. */
    void tabClicked (int index);

    juce::OwnedArray<juce::TextButton> tabButtons;
    std::vector<PageFactory> pageFactories;
    std::unique_ptr<SettingsPanel> currentPage;
    int currentIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsTabs)
};
