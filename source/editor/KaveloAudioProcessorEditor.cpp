/*
 * Constructs and tears down the window, and carries its controls' actions to the processor, the
 * views and the palette. Gain and dim reach their parameters through attachments, while the
 * channel selector, the system button and the splitters go through handlers here. A splitter drag
 * follows one path: new value from the old one, copy stored in the processor, window laid out
 * again. The processor's copy is what a later editor starts from. Call-out contents belong to the
 * editor, except the help panel, which the framework owns.
 */
#include "editor/KaveloAudioProcessorEditor.h"

#include "editor/CallOutHolder.h"
#include "editor/ControlPicture.h"
#include "editor/HelpPanel.h"
#include "editor/layout/WorkArea.h"
#include "engine/ChoiceIndices.h"
#include "engine/loudness/LoudnessReset.h"
#include "engine/state/StateValue.h"
#include "look/Palette.h"

namespace
{
    const char* const outputGainTip = "Output gain (-6..+6 dB) - monitoring level, applied after the meters.";
    const char* const miniTip = "Compact mode - all meters in a thin full-width strip pinned to the top of the screen "
                                "(settings live behind the gear while compact).";
}

// The order matters in places: the look comes before the controls that use it, the layout values
// before the first setSize, and the refresh after everything it drives. The presets folder is
// handed straight to the preset store.
KaveloAudioProcessorEditor::KaveloAudioProcessorEditor (KaveloAudioProcessor& p, const juce::File& presetsFolder)
    : juce::AudioProcessorEditor (p),
      processorRef (p),
      tooltipWindow (this, 600),
      spectrumView (p),
      spectrogramView (p),
      scopeView (p),
      gonioView (p),
      meterView (p),
      presetStore (p, presetsFolder)
{
    lookAndFeel.setupColours();
    workAreaFor = [] (juce::Rectangle<int> area) { return desktopWorkArea (area); };

    // Interface scale from the environment.
    if (auto scale = EditorRules::uiScaleFromText (juce::SystemStats::getEnvironmentVariable ("VABRIN_UI_SCALE", {})))
        if (! juce::approximatelyEqual (juce::Desktop::getInstance().getGlobalScaleFactor(), *scale))
            juce::Desktop::getInstance().setGlobalScaleFactor (*scale);

    // The process-wide flat colour, as this instance saved it; a value that is no colour
    // (a restored state holds text) gives the initial one rather than transparent black.
    Palette::setFlat (juce::Colour (readStateArgb (processorRef.getStateProperty ("flatColour"))
                                        .value_or (Palette::initialFlat)));

    setLookAndFeel (&lookAndFeel);
    // Set process-wide as well, for components outside this window's hierarchy: the colour
    // call-out, for one, is launched without a parent and would otherwise take the framework's
    // standard look.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    // The window's background covers every pixel: nothing behind the editor is painted.
    setOpaque (true);

    addAndMakeVisible (spectrumView);
    // Added without being made visible; it starts hidden and has to be shown by the layout.
    addChildComponent (spectrogramView);
    // Both spectrumView and this are the same class; the override gives this one the spectrogram
    // role.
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
    // The attachment takes range and value from the parameter and then keeps slider and parameter
    // in step. It is declared after the slider in the class, so it is destroyed first and never
    // refers to a dead slider.
    inputGainAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        processorRef.parameters, "inputGain", inputGainField);
    outputGainAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        processorRef.parameters, "outputGain", outputGainField);

    // The attachment sends the button's toggle state on a click; without this the state would not
    // flip and a click would change nothing.
    dimButton.setClickingTogglesState (true);
    dimButton.setTooltip ("Dim the output by the Dim amount (Global settings, default 6 dB) - monitoring only.");
    dimAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        processorRef.parameters, "dim", dimButton);
    addAndMakeVisible (dimButton);

    // Under any other wrapper the button is never added to the window, so it stays invisible
    // there.
    if (processorRef.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
    {
        systemButton.setClickingTogglesState (true);
        // Shows the present mode without a notification, since this is no click and must not
        // switch the mode.
        systemButton.setToggleState (processorRef.systemAudioActive.load(), juce::dontSendNotification);
        systemButton.setTooltip ("Analyze what this PC is playing (system default output). Turn OFF to use an input "
                                 "device instead (Options > Audio Settings).");
        systemButton.onClick = [this] { systemButtonClicked(); };
        addAndMakeVisible (systemButton);
    }

    gearButton.onClick = [this] { showSettings(); };

    // The position in this list is the channelMode value: 0 is ST, 4 is R. Reordering the labels
    // alone would make them select the wrong channel.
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
    rebuildPresetMenu();
    // The filled box has no entry selected, so the text for that case is what displays the current
    // preset's name; it replaces the "Presets" set above.
    presetBox.setTextWhenNothingSelected (presetStore.getCurrentPresetName());
    // Assigned only once the box is filled, so that a change reported while filling can't apply a
    // preset.
    presetBox.onChange = [this] { presetChosen(); };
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

    using L = LayoutValues;
    // Must come before setSize, which calls resized() and lays the window out from these values.
    copyLayoutFromProcessor();

    setSize (EditorRules::limitLowFirst (processorRef.uiW.load(), L::minW, L::maxW),
             EditorRules::limitLowFirst (processorRef.uiH.load(), L::minH, L::maxH));
    setResizable (true, true);
    setResizeLimits (L::minW, L::minH, L::maxW, L::maxH);

    if (processorRef.uiCompact.load() != 0)
        setCompactMode (true);

    applyStartupPreset();

    // The controls change only when they are used or their values change, while the views
    // around them repaint every frame: each keeps its picture, over the window's own.
    auto keepPicture = [this] (juce::Component& c)
    {
        // The component takes ownership of the picture object. The revision is passed as a
        // function, so each call reads the current count rather than the one at construction.
        c.setCachedComponentImage (new ControlPicture (c, [this] (juce::Component& control) { return composeControlPicture (control); },
                                                       [this] { return chromeRevision; }));
    };
    for (auto* c : getHeaderControls())
        keepPicture (*c);
    // The controls have different types, and the braced list needs a single one, hence the casts
    // to the common base.
    for (auto* c : { (juce::Component*) &presetBox, (juce::Component*) &gearButton, (juce::Component*) &helpButton,
                     (juce::Component*) &channelSelector, (juce::Component*) &inputGainField,
                     (juce::Component*) &outputGainField, (juce::Component*) &dimButton,
                     (juce::Component*) &systemButton, (juce::Component*) &miniButton })
        keepPicture (*c);

    // Comes last, so every view, control and layout value that a refresh pass uses is already in
    // place.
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

    // The safe pointer is null if no picker was opened or its selector is already gone. Otherwise
    // the editor is taken off the listener list before the selector is deleted below.
    if (auto* selector = colourSelector.getComponent())
        selector->removeChangeListener (this);

    settingsContent.reset();
    colourPickerContent.reset();

    // Another editor in the same process may have made its own look the default since; only this
    // editor's own is withdrawn, as it is about to be destroyed.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

// Brings saved values into range without writing them back: a meter width of 100 becomes 150, a
// spectrum fraction of 0.95 becomes 0.8. It doesn't lay anything out, so a caller with a window
// already showing must do that itself.
void KaveloAudioProcessorEditor::copyLayoutFromProcessor()
{
    uiMeterW = EditorRules::limitLowFirst (processorRef.uiMeterW.load(), 150, 480);
    uiFracSpec = EditorRules::limitLowFirst (processorRef.uiFracSpec.load(), 0.25f, 0.8f);
    uiFracScope = EditorRules::limitLowFirst (processorRef.uiFracScope.load(), 0.2f, 0.8f);
    uiFracSg = EditorRules::limitLowFirst (processorRef.uiFracSg.load(), 0.2f, 0.8f);
}

void KaveloAudioProcessorEditor::setupGainSlider (juce::Slider& slider, const juce::String& tooltip)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // There is no text box, so this popup is where the value can be read: while dragging, and for
    // up to 2000 ms on hovering. Its parent is the editor, so no separate desktop window is
    // opened.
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

void KaveloAudioProcessorEditor::systemButtonClicked()
{
    // The click has already flipped the toggle when this runs, so its state is the mode being
    // asked for.
    processorRef.setSystemAudioMode (systemButton.getToggleState());
}

// Takes a value from 0 to 1, not the parameter's own units, and notifies the host so it can follow
// the change. An unknown id is ignored.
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
    // Uses the parameter's plain value, which is the segment's index, unlike channelSelected,
    // which has to send the normalised form.
    channelSelector.setSelectedIndex ((int) processorRef.getParameterValue ("channelMode"));
}

void KaveloAudioProcessorEditor::spectrumSplitDragged (int pixels)
{
    // A span below one pixel leaves nothing to measure the drag against, so fraction and layout
    // stay as they are.
    if (spectrumSplitSpan < 1)
        return;
    uiFracSpec = EditorRules::draggedFraction (uiFracSpec, pixels, spectrumSplitSpan,
                                               LayoutValues::minFracSpec, LayoutValues::maxFracSpec);
    // Stored on every step of the drag, so the processor holds the latest position whenever the
    // editor is closed.
    processorRef.uiFracSpec.store (uiFracSpec);
    resized();
}

void KaveloAudioProcessorEditor::scopeSplitDragged (int pixels)
{
    if (scopeSplitSpan < 1)
        return;
    uiFracScope = EditorRules::draggedFraction (uiFracScope, pixels, scopeSplitSpan,
                                                LayoutValues::minFracScope, LayoutValues::maxFracScope);
    processorRef.uiFracScope.store (uiFracScope);
    resized();
}

void KaveloAudioProcessorEditor::spectrogramSplitDragged (int pixels)
{
    if (spectrogramSplitSpan < 1)
        return;
    uiFracSg = EditorRules::draggedFraction (uiFracSg, pixels, spectrogramSplitSpan,
                                             LayoutValues::minFracSg, LayoutValues::maxFracSg);
    processorRef.uiFracSg.store (uiFracSg);
    resized();
}

// The meter's width is kept in pixels rather than as a fraction, so this drag needs no span and no
// check for one.
void KaveloAudioProcessorEditor::meterSplitDragged (int pixels)
{
    uiMeterW = EditorRules::draggedMeterWidth (uiMeterW, pixels);
    processorRef.uiMeterW.store (uiMeterW);
    resized();
}

void KaveloAudioProcessorEditor::showColourPicker()
{
    // The old selector, if still alive, is deleted by the assignment below, so the editor stops
    // listening to it first.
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

    // The call-out gets only a holder referring to the selector, which the editor keeps owning and
    // can delete itself. With no parent component, the target area must be in screen coordinates,
    // unlike the help call-out's.
    colourCallOut = &juce::CallOutBox::launchAsynchronously (std::make_unique<CallOutHolder> (*selector),
                                                             localAreaToGlobal (gearButton.getBounds()), nullptr);
}

void KaveloAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* selector = dynamic_cast<juce::ColourSelector*> (source);
    if (selector == nullptr)
        return;

    // The flat colour is kept opaque, whatever alpha the selector reports.
    const auto colour = selector->getCurrentColour().withAlpha ((juce::uint8) 255);
    Palette::setFlat (colour);
    // Stored as a signed int, so an opaque colour comes out negative: 0xFF000000 is saved as
    // -16777216. The constructor reads this property back when the next editor opens.
    processorRef.setStateProperty ("flatColour", (int) colour.getARGB());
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
    // Reads the mode back instead of assuming the switch took effect, so the button shows what the
    // processor reports. A notification would act as a click and set the mode a second time.
    systemButton.setToggleState (processorRef.systemAudioActive.load(), juce::dontSendNotification);
}
