#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>
#include <memory>

#include "editor/EditorRules.h"
#include "engine/KaveloAudioProcessor.h"
#include "engine/presets/PresetStore.h"
#include "look/KaveloLookAndFeel.h"
#include "look/widgets/GearButton.h"
#include "look/widgets/SegmentControl.h"
#include "look/widgets/SplitterBar.h"
#include "views/goniometer/GoniometerComponent.h"
#include "views/meter/MeterComponent.h"
#include "views/scope/ScopeComponent.h"
#include "views/shared/OpaqueBandImage.h"
#include "views/spectrum/SpectrumComponent.h"

class SettingsPanel;

/** The product's window: header and foot bars, the four panels with their views and
    title-row controls, the splitters, compact mode, and the per-frame refresh that
    drives every view. */
class KaveloAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   private juce::ChangeListener
{
public:
    /** The preset store works in the given presets folder, or in the folder chosen for
        this module when none is given (tests give their own). */
    explicit KaveloAudioProcessorEditor (KaveloAudioProcessor& processor, const juce::File& presetsFolder = {});
    ~KaveloAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    //==============================================================================
    void toggleCompactMode();
    void setCompactMode (bool on);
    void showHelp();
    void showSettings();
    void systemButtonClicked();
    void channelSelected (int index);
    void syncChannelSelector();
    void spectrumSplitDragged (int pixels);
    void scopeSplitDragged (int pixels);
    void meterSplitDragged (int pixels);
    void spectrogramSplitDragged (int pixels);
    void showColourPicker();
    void resetLoudnessStats();
    void captureReference();
    void clearReference();
    void toggleSystemAudio();

    //==============================================================================
    // The settings call-out's five pages, each built anew whenever its tab is chosen.
    std::unique_ptr<SettingsPanel> buildSpecPage();
    std::unique_ptr<SettingsPanel> buildScopePage();
    std::unique_ptr<SettingsPanel> buildGonioPage();
    std::unique_ptr<SettingsPanel> buildLevelsPage();
    /** Flat colour and dim amount; in compact mode also the hidden header's controls. */
    std::unique_ptr<SettingsPanel> buildMainPage();

    /** One pass of the main loop (at most once per 9.5 ms). */
    void refreshFrame();

    /** False while the editor, or a component it sits in, is hidden or its window is
        minimised: the refresh passes leave the views alone then. */
    bool viewsOnScreen() const;

    /** viewsOnScreen as a pass sees it: the window's minimised state as last asked, asked
        again every minimisedCheckInterval passes and, while minimised, at the first pass
        after a paint. */
    bool onScreenForPass();
    static constexpr int minimisedCheckInterval = 8;

    /** The fifteen controls of the header set, in their fixed order. */
    juce::Array<juce::Component*> getHeaderControls();
    void syncHeader();
    void focusSelected (int index);
    void viewSelected (int index);
    float measureComboWidth (juce::ComboBox& box);

    //==============================================================================
    // Presets: the preset box, the popup menu at the gear, stepping and the save dialog.

    /** Refills the preset box: factory presets (ids 1..), user presets (ids 100..) and
        "Save current..." (id 9999); no entry selected afterwards. */
    void rebuildPresetMenu();
    /** The preset box's change handler: applies, loads or opens the save dialog, then
        leaves the box with no selection showing the current name. */
    void presetChosen();
    /** The save dialog's end: result 1 ("Save") saves the typed name, trimmed. */
    void savePresetDialogFinished (int result, const juce::String& typedName);
    /** The presets as a popup menu at the gear button (the MAIN settings page's "Preset" row). */
    void showPresetMenu();
    void presetMenuFinished (int chosenId);
    /** Moves to the neighbouring preset of the factory list followed by the user list. */
    void stepPreset (int direction);
    /** Selects "Save current..." with an asynchronous change, so the dialog opens from the box. */
    void saveButtonClicked();
    /** Takes the layout values back from the processor (clamped) and lays the window out. */
    void applyLayoutFromProcessor();

    /** The refresh pass's clock in milliseconds; tests replace it to drive the throttle. */
    std::function<double()> refreshClock { [] { return juce::Time::getMillisecondCounterHiRes(); } };

    /** Counts refresh passes that ran (not the skipped ones). */
    int refreshPassCount = 0;

private:
    friend struct EditorTestAccess;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void setupGainSlider (juce::Slider& slider, const juce::String& tooltip);
    void buildHeader();
    void setupPillToggle (juce::TextButton& button, const juce::String& id, const juce::String& tooltip);
    void setupDragField (juce::Slider& slider, const juce::String& id, const juce::String& caption,
                         const juce::String& unit, int decimals, double scale, const juce::String& tooltip);
    void setupHeaderCombo (juce::ComboBox& box, const juce::String& id, const juce::StringArray& items,
                           const juce::String& tooltip);
    void layoutFull();
    void layoutCompact();
    void placeWindowForMode();
    void paintHeader (juce::Graphics& g);
    void paintChrome (juce::Graphics& g, const juce::String& spectrumTitle, const juce::String& status);
    void setParameterNormalised (const juce::String& id, float normalised);
    void copyLayoutFromProcessor();
    void showSaveDialog();
    void applyStartupPreset();

public:
    // Members in construction order; the destructor releases them in reverse.
    KaveloAudioProcessor& processorRef;
    KaveloLookAndFeel lookAndFeel;
    juce::TooltipWindow tooltipWindow;
    std::unique_ptr<juce::VBlankAttachment> vblankAttachment;
    double lastRefreshMs = 0.0;
    int cachedSystemAudio = -1;
    bool windowMinimised = false;
    int passesUntilMinimisedCheck = 0;

    SpectrumComponent spectrumView;
    SpectrumComponent spectrogramView;
    ScopeComponent scopeView;
    GoniometerComponent gonioView;
    MeterComponent meterView;

    PresetStore presetStore;

    juce::ComboBox presetBox;
    GearButton gearButton;
    juce::TextButton helpButton { "?" };
    SegmentControl channelSelector;
    juce::Slider inputGainField, outputGainField;
    juce::TextButton dimButton { "DIM" };
    juce::TextButton systemButton { "SYSTEM" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> inputGainAttachment, outputGainAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> dimAttachment;
    juce::Component::SafePointer<juce::ColourSelector> colourSelector;
    juce::Component::SafePointer<juce::CallOutBox> settingsCallOut, colourCallOut;

    /** The contents of the open call-outs, owned here so they go with the editor. */
    std::unique_ptr<juce::Component> settingsContent, colourPickerContent;

    juce::TextButton previousButton, nextButton;
    juce::TextButton saveButton { "Save" };
    SegmentControl focusSelector, viewSelector;
    juce::ComboBox referenceBox, scopeColourBox, gonioModeBox, meterScaleBox, fftSizeBox;
    juce::TextButton historyButton { "History" }, freezeButton { "Freeze" };
    juce::Slider timeField, tiltField, rangeField;

    juce::OwnedArray<juce::AudioProcessorValueTreeState::ComboBoxAttachment> comboAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::SliderAttachment> sliderAttachments;
    juce::OwnedArray<juce::AudioProcessorValueTreeState::ButtonAttachment> buttonAttachments;

    // Layout records written by the full layout and read by the header painting.
    juce::Rectangle<float> headerBarArea, footBarArea;
    juce::Rectangle<float> spectrumPanelArea, scopePanelArea, gonioPanelArea, meterPanelArea;
    juce::Array<float> headerDividers, footDividers;
    juce::Rectangle<float> channelLabelArea, focusLabelArea, statusArea;
    float spectrumTitleLimit = 0, scopeTitleLimit = 0, gonioTitleLimit = 0, meterTitleLimit = 0;

    SplitterBar spectrumSplitter { 0 };
    SplitterBar scopeSplitter { 1 }, meterSplitter { 1 }, spectrogramSplitter { 1 };

    float uiFracSpec = LayoutValues::defaultFracSpec, uiFracScope = LayoutValues::defaultFracScope,
          uiFracSg = LayoutValues::defaultFracSg;
    int uiMeterW = LayoutValues::defaultMeterW;
    int spectrumSplitSpan = 1, scopeSplitSpan = 1, spectrogramSplitSpan = 1;

    juce::TextButton miniButton { "MINI" };
    bool compactMode = false;
    bool shownSpectrogram = false, shownSgSplit = false;
    juce::Rectangle<int> gripArea;
    bool draggingWindow = false;
    int dragStartWindowY = 0, dragStartMouseY = 0;

    /** Everything the window's own picture depends on: the layout's areas and positions,
        the spectrum panel's title, the status text and the display's pixel scale. */
    struct ChromeKey
    {
        juce::Array<juce::Rectangle<float>> areas;
        juce::Array<float> positions;
        juce::String spectrumTitle, status;
        float scale = 0.0f;

        bool operator== (const ChromeKey& o) const
        {
            return scale == o.scale && areas == o.areas && positions == o.positions
                && spectrumTitle == o.spectrumTitle && status == o.status;
        }
    };

    /** The window's own picture (background, bars, brand, panel frames and titles, labels,
        status) as last painted at the display's resolution, the same taken apart for
        copying at 1:1, and what it was painted for. */
    juce::Image chromeImage;
    OpaqueBandImage chromePicture;
    ChromeKey chromeKey;
    int chromeRevision = 0;   // counts the window pictures painted

    /** One of the editor's controls painted over the window's own picture, where it sits,
        as an opaque image of the control's size; an invalid image while there is no
        picture at 1:1 under it. */
    juce::Image composeControlPicture (juce::Component& control);
    juce::Image controlScratch;   // the window's size: controls are painted at their own place

    /** The display's work area for a screen rectangle; tests replace it. Defaults to
        the desktop's work area where the platform reports one. */
    std::function<juce::Rectangle<int> (juce::Rectangle<int> screenArea)> workAreaFor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KaveloAudioProcessorEditor)
};
