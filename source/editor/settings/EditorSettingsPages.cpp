/*
 * Builds the settings call-out and its five pages. Opening it dismisses any earlier call-out,
 * creates the tabs from a list of page factories, stores them in the editor and launches a
 * call-out whose holder only refers to them. Each page is a panel built on the processor's
 * parameters, filled row by row and sized at the end. Buttons that act on the editor mostly go
 * through a guarded pointer, as a click may be handled after the editor is gone. The main page
 * also varies with compact mode, system audio and the plug-in wrapper.
 */
#include "editor/KaveloAudioProcessorEditor.h"

#include "editor/CallOutHolder.h"
#include "editor/settings/SettingsPanel.h"
#include "editor/settings/SettingsTabs.h"
#include "look/Palette.h"

namespace
{
    using EditorPointer = juce::Component::SafePointer<KaveloAudioProcessorEditor>;

    /** A button action that may run after the editor has gone: then it does nothing. */
    template <typename Action>
    std::function<void()> whileEditorLives (KaveloAudioProcessorEditor& editor, Action action)
    {
        // A SafePointer turns null when its component is deleted, where a captured reference would
        // dangle. The action receives the editor as an argument, so it need not capture it.
        return [pointer = EditorPointer (&editor), action]
        {
            if (auto* e = pointer.getComponent())
                action (*e);
        };
    }

    // Shared by the spectrogram and scope pages, so a change to the names or their order reaches
    // both choices.
    const juce::StringArray colourMaps { "Classic", "Magma", "Ice", "Fire", "Aurora", "Mono" };
}

void KaveloAudioProcessorEditor::showSettings()
{
    // A call-out still open (opened from code rather than the gear) gives way to the new one.
    if (auto* open = settingsCallOut.getComponent())
        open->dismiss();

    // The order must match the tab names below, since the two lists are paired by position.
    // Capturing the bare editor is enough here because the editor owns the tabs that receive these
    // factories.
    std::vector<SettingsTabs::PageFactory> factories {
        [this] { return buildSpecPage(); },
        [this] { return buildScopePage(); },
        [this] { return buildGonioPage(); },
        [this] { return buildLevelsPage(); },
        [this] { return buildMainPage(); },
    };
    auto tabs = std::make_unique<SettingsTabs> (juce::StringArray { "SPEC", "SCOPE", "GONIO", "LEVELS", "MAIN" },
                                                std::move (factories));
    // Taken before the move, which leaves the local pointer null; the object itself stays where it
    // is, so the reference remains valid.
    auto& shown = *tabs;
    // Assigning destroys tabs left from an earlier call-out. That clears the pointer watched by
    // the earlier release action, so if it runs later it leaves these new tabs alone.
    settingsContent = std::move (tabs);

    // The editor owns the tabs, so they go at once with it; when the call-out closes first,
    // its holder releases them (and with them the page and its attachments). The content is
    // watched, not compared by address: a later call-out's tabs may take the same address.
    auto release = [editor = EditorPointer (this), content = juce::Component::SafePointer<juce::Component> (&shown)]
    {
        // Either side may have gone first: without the editor there is nothing to release, and
        // without the content it has already been destroyed or replaced.
        if (auto* e = editor.getComponent())
            if (content != nullptr && e->settingsContent.get() == content.getComponent())
                e->settingsContent.reset();
    };

    // The call-out box deletes itself after it is dismissed, so the editor keeps only a watched
    // reference to it. With no parent component given it goes on the desktop, which is why the
    // button's bounds are converted to screen coordinates.
    settingsCallOut = &juce::CallOutBox::launchAsynchronously (std::make_unique<CallOutHolder> (shown, std::move (release)),
                                                               localAreaToGlobal (gearButton.getBounds()), nullptr);
}

// The chain order is the row order on the page. The second string of a toggle, slider or choice is
// a parameter ID, not display text, so a caption can be reworded freely but an ID cannot.
std::unique_ptr<SettingsPanel> KaveloAudioProcessorEditor::buildSpecPage()
{
    auto page = std::make_unique<SettingsPanel> (processorRef.parameters);
    // Starts with rows that stand above any heading; each later heading opens a group that runs to
    // the next one.
    page->addToggle ("Spectrogram", "spectrogram")
        .addToggle ("Side by side", "sgSplit")
        .addSlider ("Tilt dB/oct", "tilt")
        .addHeading ("Spectrum")
        .addChoice ("FFT Size", "fftSize", { "512", "1024", "2048", "4096", "8192", "16384", "32768" })
        .addSlider ("Range dB", "specRange")
        .addSlider ("Smoothing", "specSmooth")
        .addSlider ("Bands (0=line)", "specBands")
        .addToggle ("Freq color", "specFreqColor")
        .addToggle ("History line", "specHistory")
        .addChoice ("Reference", "specRefFactory", { "Off", "Pink", "Natural", "Master" })
        .addToggle ("Ref difference", "specRefDiff")
        .addToggle ("Match loudness", "specRefMatch")
        .addButton ("Capture ref", "Capture", whileEditorLives (*this, [] (auto& e) { e.captureReference(); }))
        .addButton ("Clear ref", "Clear", whileEditorLives (*this, [] (auto& e) { e.clearReference(); }))
        .addHeading ("Spectrogram")
        .addChoice ("Scale", "sgScale", { "Log", "Linear", "Mel" })
        .addChoice ("Color", "sgColour", colourMaps)
        .addSlider ("Floor dB", "sgFloor")
        .addSlider ("Bias low/high", "sgBias")
        .addToggle ("Freeze", "sgFreeze")
        .updateSize();
    return page;
}

// Every row here is bound to a parameter, so the page needs no editor callbacks.
std::unique_ptr<SettingsPanel> KaveloAudioProcessorEditor::buildScopePage()
{
    auto page = std::make_unique<SettingsPanel> (processorRef.parameters);
    page->addSlider ("Time (ms)", "scopeMs")
        .addSlider ("Zoom", "scopeZoom")
        .addChoice ("Color", "scopeColorMode", { "Static", "Multi-Band", "Color Map", "Spectral" })
        .addChoice ("Map", "scopeColorMap", colourMaps)
        .addSlider ("Brightness", "scopeBright")
        .addSlider ("Anti-flicker", "scopeAntiFlicker")
        .addToggle ("Mirror", "scopeMirror")
        .addToggle ("Peak history", "scopePeakHist")
        .addToggle ("Free scroll", "scopeFree")
        .addToggle ("Freeze", "scopeFreeze")
        .updateSize();
    return page;
}

std::unique_ptr<SettingsPanel> KaveloAudioProcessorEditor::buildGonioPage()
{
    auto page = std::make_unique<SettingsPanel> (processorRef.parameters);
    // The choice texts are listed in parameter order, so reordering them would put a caption on a
    // different value.
    page->addChoice ("Mode", "gonioMode", { "Lissajous", "Polar Sample", "Polar Level" })
        .addSlider ("Gain", "gonioGain")
        .addSlider ("Persistence", "gonioPersist")
        .addToggle ("Guides", "gonioGuides")
        .addToggle ("Normalize", "gonioNormalize")
        .addSlider ("Dot Size", "gonioDotSize")
        .addChoice ("Detection", "gonioDetect", { "Peak", "RMS", "Envelope" })
        .updateSize();
    return page;
}

std::unique_ptr<SettingsPanel> KaveloAudioProcessorEditor::buildLevelsPage()
{
    auto page = std::make_unique<SettingsPanel> (processorRef.parameters);
    // The caption states the slider's direction, from fast to slow, because the word speed alone
    // would suggest the reverse.
    page->addChoice ("Scale", "meterScale", { "Normal", "K-20", "K-14", "K-12" })
        .addSlider ("Speed (fast > slow)", "meterSpeed")
        .addSlider ("VU 0dB ref", "vuRef")
        .updateSize();
    return page;
}

std::unique_ptr<SettingsPanel> KaveloAudioProcessorEditor::buildMainPage()
{
    // Rows are added in several statements instead of one chain because some of them are
    // conditional.
    auto page = std::make_unique<SettingsPanel> (processorRef.parameters);

    // The picker is owned by the editor, as this page is, so the action may hold the editor itself.
    page->addToggle ("Flat color", "staticColor")
        .addButton ("Flat color pick", "Pick...", [this] { showColourPicker(); })
        .addSlider ("Dim amount (dB)", "dimAmount");

    // In compact mode the header and foot bars are hidden; their controls come here. The
    // conditions and the button texts are those of the moment the page is built.
    if (compactMode)
    {
        // Read once, so the note or controls here and the button text further down agree even if
        // the mode changes while the page is being built.
        const bool systemAudio = processorRef.systemAudioActive.load();

        page->addHeading ("Header controls")
            .addSlider ("Input gain", "inputGain");

        // A note takes the place of both controls in this mode, so the page has one row fewer.
        if (systemAudio)
            page->addNote ("Output gain / Dim: unavailable in system-audio mode - the capture is analysis-only.",
                           Palette::textDim);
        else
            page->addSlider ("Output gain", "outputGain")
                .addToggle ("Dim", "dim");

        page->addChoice ("Focus area", "focus", { "Full", "Low", "Mid", "High" })
            .addChoice ("Channel", "channelMode", { "Stereo", "Mid", "Side", "Left", "Right" })
            .addChoice ("Target", "loudTarget", { "Off", "Spotify", "YouTube", "Apple Music", "Tidal", "Amazon",
                                                  "Deezer", "Club / DJ", "EBU R128", "ATSC A/85" })
            .addButton ("Loudness stats", "Reset", whileEditorLives (*this, [] (auto& e) { e.resetLoudnessStats(); }))
            .addButton ("Preset", presetStore.getCurrentPresetName(),
                        whileEditorLives (*this, [] (auto& e) { e.showPresetMenu(); }));

        // Offered only in the standalone application. The button names the action, not the state:
        // it reads "Turn off" while system audio is active.
        if (processorRef.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
            page->addButton ("System audio", systemAudio ? "Turn off" : "Turn on",
                             whileEditorLives (*this, [] (auto& e) { e.toggleSystemAudio(); }));
    }

    // Comes after the conditional rows, since the number of rows is not settled until here.
    page->updateSize();
    return page;
}
