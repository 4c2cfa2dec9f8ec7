/*
 * Builds a settings page as a list of rows and draws it. Each add call goes through appendRow,
 * which stores the row and shows its label, then may give the row a control and, if the parameter
 * id is known, an attachment that keeps control and parameter in step. updateSize turns the stored
 * row heights into the page size. resized and paint then walk the rows in the same order from the
 * same top margin, so the hairlines land under the headings they belong to.
 */
#include "editor/settings/SettingsPanel.h"

#include "look/Palette.h"
#include "look/text/FontShim.h"
#include "look/widgets/ToggleSwitch.h"

namespace
{
    std::unique_ptr<juce::Label> makeLabel (const juce::String& text, juce::Colour colour, const juce::Font& font)
    {
        auto label = std::make_unique<juce::Label>();
        label->setText (text, juce::dontSendNotification);
        label->setColour (juce::Label::textColourId, colour);
        label->setFont (font);
        return label;
    }
}

SettingsRowKind SettingsPanel::Row::kind() const
{
    // The flags are tested before the control, because headings and notes have none: a cast of
    // null gives null, and they would end up as buttons.
    if (isHeading)
        return SettingsRowKind::heading;
    if (isNote)
        return SettingsRowKind::note;
    if (isToggle)
        return SettingsRowKind::toggle;
    if (dynamic_cast<juce::Slider*> (control.get()) != nullptr)
        return SettingsRowKind::slider;
    if (dynamic_cast<juce::ComboBox*> (control.get()) != nullptr)
        return SettingsRowKind::choice;
    return SettingsRowKind::button;
}

SettingsPanel::SettingsPanel (juce::AudioProcessorValueTreeState& parameters)
    : valueTreeState (parameters)
{
}

SettingsPanel::~SettingsPanel()
{
    // The attachments first, in this order, then the rows from the last to the first.
    buttonAttachments.clear();
    comboAttachments.clear();
    sliderAttachments.clear();
    // Each row owns its label and control, and a JUCE component leaves its parent when destroyed,
    // so nothing has to be removed from the panel by hand.
    rows.clear();
}

// The returned reference stays good while later rows are added: the array holds pointers, so
// growing it moves those and not the rows.
SettingsPanel::Row& SettingsPanel::appendRow (std::unique_ptr<juce::Label> label, int height)
{
    auto* row = rows.add (new Row());
    row->height = height;
    row->label = std::move (label);
    addAndMakeVisible (*row->label);
    return *row;
}

// Switches, sliders and choice boxes keep the button height set here, since their add methods do
// not change it.
SettingsPanel::Row& SettingsPanel::addRow (const juce::String& caption)
{
    return appendRow (makeLabel (caption, Palette::text, FontShim::defaultFont (12.5f)),
                      settingsRowHeight (SettingsRowKind::button));
}

SettingsPanel& SettingsPanel::addToggle (const juce::String& caption, const juce::String& parameterId)
{
    auto& row = addRow (caption);
    auto toggle = std::make_unique<ToggleSwitch>();
    toggle->setClickingTogglesState (true);
    // An id the tree does not hold binds nothing: the control is shown without effect.
    if (valueTreeState.getParameter (parameterId) != nullptr)
        buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (valueTreeState, parameterId, *toggle));
    // Without the flag, kind would report a button, as a switch is neither a slider nor a combo
    // box.
    row.isToggle = true;
    // Moving the pointer leaves the component at its address, so the attachment's reference to it
    // still holds.
    row.control = std::move (toggle);
    addAndMakeVisible (*row.control);
    return *this;
}

SettingsPanel& SettingsPanel::addSlider (const juce::String& caption, const juce::String& parameterId)
{
    auto& row = addRow (caption);
    // The look draws the value text over the bar, so the slider needs no text box of its own.
    auto slider = std::make_unique<juce::Slider> (juce::Slider::LinearBar, juce::Slider::NoTextBox);
    if (valueTreeState.getParameter (parameterId) != nullptr)
        sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (valueTreeState, parameterId, *slider));
    row.control = std::move (slider);
    addAndMakeVisible (*row.control);
    return *this;
}

SettingsPanel& SettingsPanel::addChoice (const juce::String& caption, const juce::String& parameterId,
                                         const juce::StringArray& items)
{
    auto& row = addRow (caption);
    auto box = std::make_unique<juce::ComboBox>();
    // The items first: the attachment selects the parameter's item as it is made.
    box->addItemList (items, 1);
    // The attachment maps the parameter's normalised value onto the item count, so the list needs
    // as many items as the parameter has choices. With 5 choices but 3 items, choice 2 is 0.5 and
    // would show item index 1.
    if (valueTreeState.getParameter (parameterId) != nullptr)
        comboAttachments.add (new juce::AudioProcessorValueTreeState::ComboBoxAttachment (valueTreeState, parameterId, *box));
    row.control = std::move (box);
    addAndMakeVisible (*row.control);
    return *this;
}

SettingsPanel& SettingsPanel::addButton (const juce::String& caption, const juce::String& buttonText,
                                         std::function<void()> action)
{
    auto& row = addRow (caption);
    auto button = std::make_unique<juce::TextButton> (buttonText);
    // The action lives as long as the button, so whatever it captures must outlive this page.
    button->onClick = std::move (action);
    row.control = std::move (button);
    addAndMakeVisible (*row.control);
    return *this;
}

SettingsPanel& SettingsPanel::addHeading (const juce::String& text)
{
    auto& row = appendRow (makeLabel (text.toUpperCase(), Palette::textDim, FontShim::defaultFont (10.5f, true)),
                           settingsRowHeight (SettingsRowKind::heading));
    row.isHeading = true;
    return *this;
}

SettingsPanel& SettingsPanel::addNote (const juce::String& text, juce::Colour colour)
{
    auto label = makeLabel (text, colour, FontShim::defaultFont (11.5f));
    label->setJustificationType (juce::Justification::topLeft);
    // The height comes from the number of characters and is fixed here; changing the label's text
    // later would not change it.
    auto& row = appendRow (std::move (label), settingsRowHeight (SettingsRowKind::note, text.length()));
    row.isNote = true;
    return *this;
}

// Rows added after this call are not counted until it is called again. SettingsTabs reads the
// page's width and height as soon as its factory returns, so the size must be set by then.
SettingsPanel& SettingsPanel::updateSize()
{
    juce::Array<int> heights;
    for (auto* row : rows)
        heights.add (row->height);
    setSize (settingsPageWidth, settingsPageHeight (heights));
    return *this;
}

void SettingsPanel::resized()
{
    // The top margin, which must equal the one in paint. Rows 34 high would start at 12, 46 and
    // 80.
    int y = 12;
    for (auto* row : rows)
    {
        const auto p = SettingsRowPlacement::compute (row->kind(), y, row->height, getWidth());
        row->label->setBounds (p.label);
        if (row->control != nullptr)
            row->control->setBounds (p.control);
        y += row->height;
    }
}

void SettingsPanel::paint (juce::Graphics& g)
{
    // A faint light at the top.
    const auto h = (float) getHeight();
    // White fades from alpha 11 at the top to 0 at 45% of the height, and stays clear below: on a
    // page 400 high the light ends at 180.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 11), 0.0f, 0.0f,
                                             juce::Colours::white.withAlpha ((juce::uint8) 0), 0.0f, 0.45f * h, false));
    g.fillAll();

    // The hairlines under the headings.
    g.setColour (Palette::line.withAlpha ((juce::uint8) 140));
    int y = 12;
    for (auto* row : rows)
    {
        if (row->isHeading)
        {
            const auto rule = SettingsRowPlacement::compute (SettingsRowKind::heading, y, row->height, getWidth()).rule;
            if (! rule.isEmpty())
                g.fillRect (rule);
        }
        // Every row moves y on, not just headings, or the lines would drift from the layout made
        // in resized.
        y += row->height;
    }
}
