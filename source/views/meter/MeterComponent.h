#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "views/meter/MeterLayout.h"
#include "views/meter/MeterState.h"
#include "views/meter/TextSlots.h"
#include "views/shared/CachedLayer.h"

#include <atomic>
#include <memory>
#include <vector>

class KaveloAudioProcessor;

/** The level meter view with its loudness panel, in the full layout's meter column and
    in the compact strip.

    Once per frame it copies the newest 4096 samples of both channels from the capture
    ring, keeps only the focus band when a focus is chosen, measures RMS and peak per
    shown meter, moves the bar, hold, clip and needle ballistics at the rates of
    "meterSpeed" and copies the loudness readouts. Its rows appear by height alone
    (bars; readout table from 240 px; VU needles from 380 px; loudness panel from
    430 px). It owns the loudness panel's target box (bound to "loudTarget") and its
    RESET button. Message thread only. */
class MeterComponent : public juce::Component
{
public:
    explicit MeterComponent (KaveloAudioProcessor& processor);
    ~MeterComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The per-frame step, called by the editor's refresh on the message thread:
        measures, moves the ballistics and repaints. */
    void updateFrame();

    /** The RESET button's action: clears the loudness statistics. */
    void requestLoudnessReset();

    /** The rows for the current size. */
    MeterLayout layoutAreas() const noexcept;

    /** What the meter shows, as the last frame left it. */
    const MeterState& getMeterState() const noexcept { return meter; }

    /** Repaints asked for by updateFrame (a frame whose picture is the last one asks none). */
    int getFrameRepaintCount() const noexcept { return frameRepaints; }

    /** The samples read before the block to settle the focus filters: 20 ms at rates up
        to this one; higher rates get the same number of samples, a shorter warm-up. */
    static constexpr double maxWarmUpRate = 768000.0;
    static constexpr int blockSize = 4096;

private:
    /** The VU row is drawn in two parts: its face (panel, scale arcs, ticks and their
        labels), kept as a picture, and over it the needles, the caption and the reference. */
    enum class Layer { face, live };

    void drawVuMeter (juce::Graphics& g, juce::Rectangle<float> area, Layer layer);
    void drawReadoutTable (juce::Graphics& g, juce::Rectangle<float> area);
    void drawLevelBars (juce::Graphics& g, juce::Rectangle<float> area);
    void drawLoudnessPanel (juce::Graphics& g, const MeterLayout& layout);

    KaveloAudioProcessor& processor;

    // The raw values of the parameters the meter reads, looked up once.
    const std::atomic<float>* channelModeParam;
    const std::atomic<float>* focusParam;
    const std::atomic<float>* meterSpeedParam;
    const std::atomic<float>* vuRefParam;
    const std::atomic<float>* meterScaleParam;
    const std::atomic<float>* loudTargetParam;

    /** Warm-up samples followed by the frame's block; the band split filters them in place. */
    std::vector<float> leftSamples, rightSamples;

    juce::ComboBox targetBox;
    juce::TextButton resetButton { "RESET" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> targetAttachment;

    MeterState meter;

    // Silent frames in a row that changed nothing, and the settings of the last frame.
    struct QuietStep
    {
        int mode = -1, focus = -1;
        float speed = 0.0f, vuRefDb = 0.0f, kOffsetDb = 0.0f;

        bool operator== (const QuietStep& o) const noexcept
        {
            return mode == o.mode && focus == o.focus && speed == o.speed && vuRefDb == o.vuRefDb && kOffsetDb == o.kOffsetDb;
        }
    } quietStep;
    int quietFrames = 0;

    // The state and the loudness target the last repaint showed.
    MeterState shownMeter;
    int shownTarget = -1;
    bool shownOnce = false;
    int frameRepaints = 0;

    // Pictures of what stays the same from frame to frame: the VU face, the loudness
    // title row, and the glows of the needles and of the target markers.
    CachedLayer vuFace, titleFace, needleGlow, markerGlow;

    // The laid-out texts of the live paint, one slot per text (a full paint draws about 50).
    TextSlots texts { 80 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterComponent)
};
