#include "editor/settings/SettingsTabs.h"

#include "editor/settings/SettingsLayout.h"

namespace
{
    constexpr int tabRadioGroup = 7001;
}

SettingsTabs::SettingsTabs (const juce::StringArray& tabNames, std::vector<PageFactory> factories)
    : pageFactories (std::move (factories))
{
    const int n = tabNames.size();
    for (int i = 0; i < n; ++i)
    {
        auto* button = tabButtons.add (new juce::TextButton (tabNames[i]));
        button->setClickingTogglesState (true);
        button->setRadioGroupId (tabRadioGroup);
        // One segmented strip: each button joins its neighbours.
        button->setConnectedEdges ((i > 0 ? juce::Button::ConnectedOnLeft : 0)
                                   | (i < n - 1 ? juce::Button::ConnectedOnRight : 0));
        button->onClick = [this, i] { tabClicked (i); };
        addAndMakeVisible (button);
    }

    selectTab (0);
}

SettingsTabs::~SettingsTabs()
{
    // The page before the factories that built it, then the buttons.
    currentPage.reset();
    pageFactories.clear();
    tabButtons.clear();
}

void SettingsTabs::tabClicked (int index)
{
    // Choosing a tab turns the group's other button off, and the framework reports that as
    // a click of the button turned off: only a button that is on shows its tab, so a
    // choice builds one page.
    if (tabButtons[index]->getToggleState())
        selectTab (index);
}

void SettingsTabs::selectTab (int index)
{
    if (pageFactories.empty())
        return;

    currentIndex = juce::jlimit (0, (int) pageFactories.size() - 1, index);

    for (int i = 0; i < tabButtons.size(); ++i)
        tabButtons[i]->setToggleState (i == currentIndex, juce::dontSendNotification);

    // The new page exists before the old one goes.
    auto page = pageFactories[(size_t) currentIndex]();
    std::swap (currentPage, page);
    page.reset();

    if (currentPage != nullptr)
    {
        addAndMakeVisible (*currentPage);
        const auto size = settingsTabsSize (currentPage->getWidth(), currentPage->getHeight());
        setSize (size.getWidth(), size.getHeight());
    }

    resized();
}

void SettingsTabs::resized()
{
    const auto bounds = settingsTabButtonBounds (getWidth(), getHeight(), tabButtons.size());
    for (int i = 0; i < tabButtons.size(); ++i)
        tabButtons[i]->setBounds (bounds[i]);

    if (currentPage != nullptr)
        currentPage->setBounds (settingsPageBounds (getWidth(), currentPage->getWidth(), currentPage->getHeight()));
}
