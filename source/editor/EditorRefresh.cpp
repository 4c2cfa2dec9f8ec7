#include "editor/KaveloAudioProcessorEditor.h"

namespace
{
    const char* const unavailableTip = "Unavailable in system-audio mode: the capture is analysis-only, "
                                       "so Kavelo is not in the playback path.";
}

void KaveloAudioProcessorEditor::refreshFrame()
{
    if (! RefreshThrottle::due (refreshClock(), lastRefreshMs))
        return;

    ++refreshPassCount;

    // Nothing of the window can be seen while it is minimised or the editor (or a component
    // it sits in) is hidden: the pass does nothing then, for the views nor for the
    // controls. The processor goes on measuring; the first pass after the window shows
    // again brings the controls and every view up to date.
    if (! onScreenForPass())
        return;

    syncChannelSelector();
    syncHeader();

    const int on = processorRef.systemAudioActive.load() ? 1 : 0;
    if (on != cachedSystemAudio)
    {
        cachedSystemAudio = on;
        outputGainField.setEnabled (on == 0);
        dimButton.setEnabled (on == 0);
        outputGainField.setTooltip (on ? unavailableTip
                                       : "Output gain (-6..+6 dB) - monitoring level, applied after the meters.");
        dimButton.setTooltip (on ? unavailableTip
                                 : "Dim the output by the Dim amount (Global settings, default 6 dB) - monitoring only.");
    }

    const bool sg = processorRef.getParameterValue ("spectrogram") > 0.5f;
    const bool split = processorRef.getParameterValue ("sgSplit") > 0.5f;
    if (sg != shownSpectrogram || split != shownSgSplit)
        resized();

    const auto name = presetStore.getCurrentPresetName();
    if (presetBox.getSelectedId() == 0 && presetBox.getTextWhenNothingSelected() != name)
        presetBox.setTextWhenNothingSelected (name);

    spectrumView.updateFrame();
    if (spectrogramView.isVisible())
        spectrogramView.updateFrame();
    scopeView.updateFrame();
    gonioView.updateFrame();
    meterView.updateFrame();
}

bool KaveloAudioProcessorEditor::viewsOnScreen() const
{
    // On a window: the editor and every component it sits in are visible and the window
    // is not minimised. An editor on no window at all (painted into an image) counts as shown.
    if (getPeer() == nullptr)
        return true;
    return isShowing();
}

bool KaveloAudioProcessorEditor::onScreenForPass()
{
    auto* peer = getPeer();
    if (peer == nullptr)
        return true;
    for (auto* c = static_cast<const juce::Component*> (this); c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;

    // Whether the window is minimised is a question to the window system (a round trip to
    // the X server): it is asked every few passes, and at the first pass after a paint (a
    // window shown again is painted before anything else).
    if (--passesUntilMinimisedCheck <= 0)
    {
        passesUntilMinimisedCheck = minimisedCheckInterval;
        windowMinimised = peer->isMinimised();
    }
    return ! windowMinimised;
}
