#include "editor/KaveloAudioProcessorEditor.h"

#include "editor/CallOutHolder.h"
#include "editor/HelpPanel.h"
#include "editor/layout/WorkArea.h"
#include "engine/ChoiceIndices.h"
#include "engine/loudness/LoudnessReset.h"
#include "look/Palette.h"

namespace
{
    const char* const outputGainTip = "Output gain (-6..+6 dB) - monitoring level, applied after the meters.";
    const char* const miniTip = "Compact mode - all meters in a thin full-width strip pinned to the top of the screen "
                                "(settings live behind the gear while compact).";
}

KaveloAudioProcessorEditor::KaveloAudioProcessorEditor (KaveloAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processorRef (p),
      tooltipWindow (this, 600),
      spectrumView (p),
      spectrogramView (p),
      scopeView (p),
      gonioView (p),
      meterView (p)
{
    lookAndFeel.setupColours();
    workAreaFor = [] (juce::Rectangle<int> area) { return desktopWorkArea (area); };

    // Interface scale from the environment.
    if (auto scale = EditorRules::uiScaleFromText (juce::SystemStats::getEnvironmentVariable ("VABRIN_UI_SCALE", {})))
        if (! juce::approximatelyEqual (juce::Desktop::getInstance().getGlobalScaleFactor(), *scale))
            juce::Desktop::getInstance().setGlobalScaleFactor (*scale);

    // The process-wide flat colour, as this instance saved it.
    const auto& state = processorRef.parameters.state;
    Palette::setFlat (state.hasProperty ("flatColour")
                          ? juce::Colour ((juce::uint32) (int) state.getProperty ("flatColour"))
                          : juce::Colour (Palette::initialFlat));

    setLookAndFeel (&lookAndFeel);
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    addAndMakeVisible (spectrumView);
    addChildComponent (spectrogramView);
    spectrogramView.viewOverride = SpectrumRole::spectrogram;
    addAndMakeVisible (scopeView);
    addAndMakeVisible (gonioView);
    addAndMakeVisible (meterView);

    miniButton.setTooltip (miniTip);
    miniButton.onClick = [this] { toggleCompactMode(); };
    addAndMakeVisible (miniButton);

    addAndMakeVisible (gearButton);
    gearButton.setTooltip ("Settings - Spectrum / Scope / Gonio / Levels / Main, all in one place");

    helpButton.setTooltip ("Help - how everything works");
    helpButton.onClick = [this] { showHelp(); };
    addAndMakeVisible (helpButton);

    setupGainSlider (inputGainField, "Input gain / trim (-6..+6 dB) - affects the analysis AND the output.");
    setupGainSlider (outputGainField, outputGainTip);
    inputGainAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        processorRef.parameters, "inputGain", inputGainField);
    outputGainAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        processorRef.parameters, "outputGain", outputGainField);

    dimButton.setClickingTogglesState (true);
    dimButton.setTooltip ("Dim the output by the Dim amount (Global settings, default 6 dB) - monitoring only.");
    dimAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        processorRef.parameters, "dim", dimButton);
    addAndMakeVisible (dimButton);

    if (processorRef.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
    {
        systemButton.setClickingTogglesState (true);
        systemButton.setToggleState (processorRef.systemAudioActive.load(), juce::dontSendNotification);
        systemButton.setTooltip ("Analyze what this PC is playing (system default output). Turn OFF to use an input "
                                 "device instead (Options > Audio Settings).");
        systemButton.onClick = [this] { systemButtonClicked(); };
        addAndMakeVisible (systemButton);
    }

    gearButton.onClick = [this] { showSettings(); };

    channelSelector.items = { "ST", "MID", "SIDE", "L", "R" };
    channelSelector.repaint();
    channelSelector.setTooltip ("Channel - what you SEE and HEAR. ST stereo pass-through, MID mono sum, "
                                "SIDE stereo difference, L / R single channel.");
    channelSelector.onSelect = [this] (int index) { channelSelected (index); };
    addAndMakeVisible (channelSelector);
    syncChannelSelector();

    presetBox.setTextWhenNothingSelected ("Presets");
    presetBox.setJustificationType (juce::Justification::centred);
    presetBox.setTooltip ("Presets - factory looks + your saved snapshots. 'Save current...' stores the whole setup.");
    presetBox.setTextWhenNothingSelected (getCurrentPresetName());
    addAndMakeVisible (presetBox);

    buildHeader();

    addAndMakeVisible (spectrumSplitter);
    addAndMakeVisible (scopeSplitter);
    addAndMakeVisible (meterSplitter);
    addAndMakeVisible (spectrogramSplitter);
    meterSplitter.onDrag = [this] (int px) { meterSplitDragged (px); };
    spectrumSplitter.onDrag = [this] (int px) { spectrumSplitDragged (px); };
    scopeSplitter.onDrag = [this] (int px) { scopeSplitDragged (px); };
    spectrogramSplitter.onDrag = [this] (int px) { spectrogramSplitDragged (px); };

    uiMeterW = EditorRules::limitLowFirst (processorRef.uiMeterW.load(), 150, 480);
    uiFracSpec = EditorRules::limitLowFirst (processorRef.uiFracSpec.load(), 0.25f, 0.8f);
    uiFracScope = EditorRules::limitLowFirst (processorRef.uiFracScope.load(), 0.2f, 0.8f);
    uiFracSg = EditorRules::limitLowFirst (processorRef.uiFracSg.load(), 0.2f, 0.8f);

    setSize (EditorRules::limitLowFirst (processorRef.uiW.load(), 1200, 3200),
             EditorRules::limitLowFirst (processorRef.uiH.load(), 620, 2000));
    setResizable (true, true);
    setResizeLimits (1200, 620, 3200, 2000);

    if (processorRef.uiCompact.load() != 0)
        setCompactMode (true);

    // The start-up preset is read here; it is applied once presets exist.
    juce::ignoreUnused (juce::SystemStats::getEnvironmentVariable ("KAVELO_PRESET", {}));

    vblankAttachment = std::make_unique<juce::VBlankAttachment> (this, [this] { refreshFrame(); });
}

KaveloAudioProcessorEditor::~KaveloAudioProcessorEditor()
{
    // The framework deletes a dismissed call-out one turn of the message loop later; the
    // content that points at this editor or the processor goes now, since a host may
    // delete the processor right after the editor.
    if (auto* box = settingsCallOut.getComponent())
        box->dismiss();
    if (auto* box = colourCallOut.getComponent())
        box->dismiss();

    if (auto* selector = colourSelector.getComponent())
        selector->removeChangeListener (this);

    settingsContent.reset();
    colourPickerContent.reset();

    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void KaveloAudioProcessorEditor::setupGainSlider (juce::Slider& slider, const juce::String& tooltip)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setPopupDisplayEnabled (true, true, this, 2000);
    slider.setTooltip (tooltip);
    slider.getProperties().set ("bipolar", true);
    addAndMakeVisible (slider);
}

void KaveloAudioProcessorEditor::toggleCompactMode()
{
    setCompactMode (! compactMode);
}

void KaveloAudioProcessorEditor::showHelp()
{
    // A child of the editor, not tracked: the framework owns the call-out and its panel
    // and cancels the call-out when the editor (its parent) is deleted. The panel reads
    // nothing from the editor or the processor, so it may outlive both by a turn.
    auto& callOut = juce::CallOutBox::launchAsynchronously (std::make_unique<HelpPanel>(), helpButton.getBounds(), this);

    // The call-out lies over views that repaint every frame, and it is painted again over
    // each of their repaints: it keeps its picture (box and text) in an image, drawn
    // again only where the guide scrolls.
    callOut.setBufferedToImage (true);
}

void KaveloAudioProcessorEditor::showSettings()
{
    // The settings call-out comes with the settings pages.
}

void KaveloAudioProcessorEditor::systemButtonClicked()
{
    processorRef.setSystemAudioMode (systemButton.getToggleState());
}

void KaveloAudioProcessorEditor::setParameterNormalised (const juce::String& id, float normalised)
{
    if (auto* param = processorRef.parameters.getParameter (id))
        param->setValueNotifyingHost (normalised);
}

void KaveloAudioProcessorEditor::channelSelected (int index)
{
    setParameterNormalised ("channelMode", EditorRules::channelModeNormalised (index));
}

void KaveloAudioProcessorEditor::syncChannelSelector()
{
    channelSelector.setSelectedIndex ((int) processorRef.getParameterValue ("channelMode"));
}

void KaveloAudioProcessorEditor::spectrumSplitDragged (int pixels)
{
    if (spectrumSplitSpan < 1)
        return;
    uiFracSpec = EditorRules::draggedFraction (uiFracSpec, pixels, spectrumSplitSpan, 0.25f, 0.8f);
    processorRef.uiFracSpec.store (uiFracSpec);
    resized();
}

void KaveloAudioProcessorEditor::scopeSplitDragged (int pixels)
{
    if (scopeSplitSpan < 1)
        return;
    uiFracScope = EditorRules::draggedFraction (uiFracScope, pixels, scopeSplitSpan, 0.2f, 0.8f);
    processorRef.uiFracScope.store (uiFracScope);
    resized();
}

void KaveloAudioProcessorEditor::spectrogramSplitDragged (int pixels)
{
    if (spectrogramSplitSpan < 1)
        return;
    uiFracSg = EditorRules::draggedFraction (uiFracSg, pixels, spectrogramSplitSpan, 0.2f, 0.8f);
    processorRef.uiFracSg.store (uiFracSg);
    resized();
}

void KaveloAudioProcessorEditor::meterSplitDragged (int pixels)
{
    uiMeterW = EditorRules::draggedMeterWidth (uiMeterW, pixels);
    processorRef.uiMeterW.store (uiMeterW);
    resized();
}

void KaveloAudioProcessorEditor::showColourPicker()
{
    if (auto* old = colourSelector.getComponent())
        old->removeChangeListener (this);

    colourPickerContent = std::make_unique<juce::ColourSelector> (juce::ColourSelector::showColourAtTop
                                                                  | juce::ColourSelector::showSliders
                                                                  | juce::ColourSelector::showColourspace);
    auto* selector = static_cast<juce::ColourSelector*> (colourPickerContent.get());
    selector->setCurrentColour (Palette::flat());
    selector->setSize (240, 300);
    selector->addChangeListener (this);
    colourSelector = selector;

    colourCallOut = &juce::CallOutBox::launchAsynchronously (std::make_unique<CallOutHolder> (*selector),
                                                             localAreaToGlobal (gearButton.getBounds()), nullptr);
}

void KaveloAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* selector = dynamic_cast<juce::ColourSelector*> (source);
    if (selector == nullptr)
        return;

    const auto colour = selector->getCurrentColour().withAlpha ((juce::uint8) 255);
    Palette::setFlat (colour);
    processorRef.parameters.state.setProperty ("flatColour", (int) colour.getARGB(), nullptr);
    repaint();
}

void KaveloAudioProcessorEditor::resetLoudnessStats()
{
    requestLoudnessReset (processorRef.loudnessMeter);
}

void KaveloAudioProcessorEditor::captureReference()
{
    spectrumView.captureReference();
}

void KaveloAudioProcessorEditor::clearReference()
{
    spectrumView.clearReference();
}

void KaveloAudioProcessorEditor::toggleSystemAudio()
{
    processorRef.setSystemAudioMode (! processorRef.systemAudioActive.load());
    systemButton.setToggleState (processorRef.systemAudioActive.load(), juce::dontSendNotification);
}

juce::String KaveloAudioProcessorEditor::getCurrentPresetName() const
{
    return processorRef.parameters.state.getProperty ("presetName", "Default").toString();
}
