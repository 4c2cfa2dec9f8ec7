/*
 * Sets up the editor's header controls and keeps them in step with the processor. Building hands
 * each control its texts, callbacks and drawing hints, the latter as named component properties,
 * and ties most parameter controls to their parameter through attachments. The focus and view
 * selectors have no attachment: their callbacks write the parameters, and syncHeader reads them
 * back into the selectors, along with the preset's tag.
 */
#include "editor/KaveloAudioProcessorEditor.h"

#include "engine/ChoiceIndices.h"
#include "look/text/FontShim.h"
#include "look/text/MakeFont.h"
#include "look/text/TextRules.h"
#include "look/text/TextStyles.h"

#include <cwctype>

// Only these controls are added to the editor by buildHeader. The channel selector, the dim,
// system, mini and help buttons and the two gain fields are dressed there too but are not in this
// list.
juce::Array<juce::Component*> KaveloAudioProcessorEditor::getHeaderControls()
{
    return { &previousButton, &nextButton, &saveButton, &focusSelector, &viewSelector,
             &referenceBox, &scopeColourBox, &gonioModeBox, &meterScaleBox, &fftSizeBox,
             &historyButton, &freezeButton, &timeField, &tiltField, &rangeField };
}

void KaveloAudioProcessorEditor::buildHeader()
{
    previousButton.getProperties().set ("glassIcon", "prev");
    nextButton.getProperties().set ("glassIcon", "next");
    previousButton.setTooltip ("Previous preset");
    nextButton.setTooltip ("Next preset");
    previousButton.onClick = [this] { stepPreset (-1); };
    nextButton.onClick = [this] { stepPreset (1); };

    saveButton.setTooltip ("Save the whole setup as a preset.");
    saveButton.onClick = [this] { saveButtonClicked(); };

    focusSelector.items = { "FULL", "LOW", "MID", "HIGH" };
    focusSelector.largeText = true;
    focusSelector.repaint();
    focusSelector.setTooltip ("Focus the analyzers on one band: spectrum zooms in, scope/gonio/levels show only that band "
                              "(Low <200 Hz, Mid 200-2k, High >2k). Audio output and LUFS are not affected.");
    focusSelector.onSelect = [this] (int index) { focusSelected (index); };

    channelSelector.largeText = true;
    channelSelector.repaint();

    viewSelector.items = { "SPECTRUM", "SPLIT", "SPECTROGRAM" };
    viewSelector.repaint();
    viewSelector.setTooltip ("Spectrum, spectrum and spectrogram side by side, or the spectrogram alone.");
    viewSelector.onSelect = [this] (int index) { viewSelected (index); };

    // The position of each text is its choice index in the parameter, so the texts must keep the
    // order and the number of the parameter's choices.
    setupHeaderCombo (referenceBox, "specRefFactory", { "Ref: Off", "Ref: Pink", "Ref: Natural", "Ref: Master" },
                      "Reference curve - drop an audio file on the spectrum to compare against it.");
    setupHeaderCombo (scopeColourBox, "scopeColorMode", { "Static", "Multi-Band", "Color Map", "Spectral" }, "Scope colour");
    setupHeaderCombo (gonioModeBox, "gonioMode", { "Lissajous", "Polar Sample", "Polar Level" }, "Goniometer mode");
    setupHeaderCombo (meterScaleBox, "meterScale", { "Normal", "K-20", "K-14", "K-12" }, "Meter scale (K-System)");
    setupHeaderCombo (fftSizeBox, "fftSize", { "512", "1024", "2048", "4096", "8192", "16384", "32768" }, "FFT size");
    fftSizeBox.getProperties().set ("glassField", "FFT");

    // The scale of 0.001 goes with a parameter in milliseconds and a caption in seconds: 3000
    // becomes 3.00 s with two decimals.
    setupDragField (timeField, "scopeMs", "TIME", "s", 2, 0.001, "Scope time span - drag to change.");
    setupDragField (tiltField, "tilt", "TILT", "dB/oct", 1, 1.0, "Spectrum tilt - drag to change.");
    setupDragField (rangeField, "specRange", "RANGE", "dB", 0, 1.0, "Spectrum range - drag to change.");

    setupPillToggle (historyButton, "specHistory", "Spectrum history - a slowly falling peak-hold line.");
    setupPillToggle (freezeButton, "scopeFreeze", "Freeze the oscilloscope.");

    dimButton.getProperties().set ("glassPill", true);
    systemButton.getProperties().set ("glassPill", true);
    systemButton.getProperties().set ("glassPhones", true);

    miniButton.getProperties().set ("glassIcon", "mini");
    helpButton.getProperties().set ("glassIcon", "help");

    inputGainField.getProperties().set ("glassField", "IN");
    outputGainField.getProperties().set ("glassField", "OUT");
    for (auto* field : { &inputGainField, &outputGainField })
    {
        field->getProperties().set ("glassUnit", "dB");
        field->getProperties().set ("glassSigned", true);
    }

    // Unlike addAndMakeVisible, this leaves a control hidden until something else shows it.
    for (auto* c : getHeaderControls())
        addChildComponent (c);
}

void KaveloAudioProcessorEditor::setupPillToggle (juce::TextButton& button, const juce::String& id, const juce::String& tooltip)
{
    // Without this a click would not flip the button's state, and that state is what the
    // attachment writes to the parameter. An id with no parameter leaves a button that toggles but
    // drives nothing.
    button.setClickingTogglesState (true);
    button.getProperties().set ("glassPill", true);
    button.setTooltip (tooltip);
    if (processorRef.parameters.getParameter (id) != nullptr)
        buttonAttachments.add (new juce::AudioProcessorValueTreeState::ButtonAttachment (processorRef.parameters, id, button));
}

void KaveloAudioProcessorEditor::setupDragField (juce::Slider& slider, const juce::String& id, const juce::String& caption,
                                                 const juce::String& unit, int decimals, double scale,
                                                 const juce::String& tooltip)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // With no text box, the popup shows the value while dragging and, for up to 2000 ms, while
    // hovering. Passing the editor as parent makes the popup its child rather than a window of its
    // own.
    slider.setPopupDisplayEnabled (true, true, this, 2000);
    slider.setTooltip (tooltip);
    slider.getProperties().set ("glassField", caption);
    slider.getProperties().set ("glassUnit", unit);
    slider.getProperties().set ("glassDecimals", decimals);
    slider.getProperties().set ("glassScale", scale);
    if (processorRef.parameters.getParameter (id) != nullptr)
        sliderAttachments.add (new juce::AudioProcessorValueTreeState::SliderAttachment (processorRef.parameters, id, slider));
}

void KaveloAudioProcessorEditor::setupHeaderCombo (juce::ComboBox& box, const juce::String& id,
                                                   const juce::StringArray& items, const juce::String& tooltip)
{
    // The items must be in before the attachment is made, because it selects one at once by
    // spreading the parameter's normalised value over the number of items. With the seven FFT
    // sizes, 0.5 gives index 3, which is 4096.
    box.addItemList (items, 1);
    box.setTooltip (tooltip);
    if (processorRef.parameters.getParameter (id) != nullptr)
        comboAttachments.add (new juce::AudioProcessorValueTreeState::ComboBoxAttachment (processorRef.parameters, id, box));
}

// Gives the width that fits the widest item, so the box need not change size with its selection. A
// box without items gives 0, with no padding added.
float KaveloAudioProcessorEditor::measureComboWidth (juce::ComboBox& box)
{
    float result = 0.0f;
    for (int i = 0; i < box.getNumItems(); ++i)
    {
        const auto text = box.getItemText (i);
        int letters = 0;
        for (auto p = text.getCharPointer(); ! p.isEmpty() && std::iswalpha ((wint_t) *p); ++p)
            ++letters;

        // The run of letters at the start of the text decides the font. "Static" has six and is in
        // mixed case, so it is measured as field text; "K-20" has one and "Ref: Off" three, so
        // both are measured as readouts, as is any text wholly in capitals.
        const auto& style = (letters >= 4 && text != text.toUpperCase()) ? TextStyles::fieldText : TextStyles::readout;
        result = std::max (result, FontShim::textWidth (makeFont (style), text) + 8 + 18 + 2);
    }
    return result;
}

void KaveloAudioProcessorEditor::syncHeader()
{
    // In compact mode nothing is read, so the selectors and the preset tag keep their last state
    // until a call after leaving it.
    if (compactMode)
        return;

    focusSelector.setSelectedIndex ((int) processorRef.getParameterValue ("focus"));

    const bool sg = processorRef.getParameterValue ("spectrogram") > 0.5f;
    const bool split = processorRef.getParameterValue ("sgSplit") > 0.5f;
    // The split setting counts only while the spectrogram is on: with spectrogram 0 and sgSplit 1
    // the selector still shows SPECTRUM. The ViewMode values serve as positions in the selector,
    // so they must match the order of its items.
    viewSelector.setSelectedIndex (! sg ? ViewMode::spectrum : (split ? ViewMode::split : ViewMode::spectrogram));

    // The user presets are asked only for a name outside the factory list, and by the
    // preset's own file rather than a listing of the folder.
    const auto name = presetStore.getCurrentPresetName();
    // A factory name wins over a user preset of the same name, and a name found in neither place
    // gets an empty tag.
    const juce::String tag = presetStore.getFactoryPresetNames().contains (name) ? "FACTORY"
                             : presetStore.hasUserPreset (name)                    ? "USER"
                                                                                   : "";
    // The property itself remembers the last tag, so the box repaints only on a change. Before the
    // first tag is set it reads as an empty string, which equals the empty tag and causes no
    // repaint.
    if (presetBox.getProperties()["glassPreset"].toString() != tag)
    {
        presetBox.getProperties().set ("glassPreset", tag);
        presetBox.repaint();
    }
}

void KaveloAudioProcessorEditor::focusSelected (int index)
{
    // The host interface takes values from 0 to 1, so the item's index is converted through the
    // parameter's own range: over a range of 0 to 3, MID (index 2) becomes about 0.67.
    if (auto* p = processorRef.parameters.getParameter ("focus"))
        p->setValueNotifyingHost (p->convertTo0to1 ((float) index));
}

// The reverse of the mapping in syncHeader, and the two must change together. SPLIT sets both
// parameters to 1, SPECTROGRAM sets 1 and 0, and SPECTRUM clears both, so an earlier split is not
// remembered.
void KaveloAudioProcessorEditor::viewSelected (int index)
{
    setParameterNormalised ("spectrogram", index != ViewMode::spectrum ? 1.0f : 0.0f);
    setParameterNormalised ("sgSplit", index == ViewMode::split ? 1.0f : 0.0f);
}
