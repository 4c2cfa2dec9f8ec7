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
