#pragma once

#include "views/reference/ReferenceCurve.h"
#include "views/reference/ReferenceRules.h"
#include "views/spectrum/SpectrumMapping.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <vector>

class KaveloAudioProcessor;

/** The reference curve as a spectrum view holds it: it follows the "specRefFactory"
    choice (a shape, or Off), takes captures and dropped files, finds every frame the
    offset at which the curve lies over the live spectrum (from the difference in
    loudness, or by fitting the two spectra), and draws the curve, its label and the
    live-minus-reference difference.

    Message thread only. A frame allocates nothing; drawing keeps what it reads per pixel
    column until the plot, the range or the curve changes, and strokes both lines column by
    column (see ColumnStroke). */
class ReferenceOverlay
{
public:
    explicit ReferenceOverlay (KaveloAudioProcessor& processor);

    /** Reads "specRefDiff" and "specRefMatch", and follows a changed "specRefFactory":
        a shape replaces the curve, Off removes it (a captured or dropped curve too). */
    void followParameters();

    /** The frame's offset from the live spectrum and the processor's loudness. */
    void updateOffset (const LiveSpectrum& live, float floorDb);

    /** Draws the curve on the plot (it must be active): the ghost line, the label and,
        with the difference on, the difference line about the plot's centre. */
    void draw (juce::Graphics& g, const SpectrumMapping& mapping, const LiveSpectrum& live, float tiltDbPerOct);

    /** Loads the first of the dropped paths; on success the choice goes to Off (so the
        file's curve stays) and the next offset is taken afresh. False changes nothing. */
    bool loadDroppedFiles (const juce::StringArray& paths);

    /** Takes the live spectrum (its smoothed level per frequency) as the reference, with
        the live loudness. */
    void capture (const std::function<float (float)>& levelAtFrequency);

    /** Removes the reference and sets the choice to Off. */
    void clear();

    const ReferenceCurve& curve() const noexcept { return reference; }
    const ReferenceOffset& offset() const noexcept { return referenceOffset; }
    int choice() const noexcept { return referenceChoice; }
    bool differenceShown() const noexcept { return showDifference; }

    /** The label's text for the current name and offset. */
    juce::String labelText() const;

private:
    struct Column
    {
        float octaves = 0.0f;   // log2 (f / 1000) of the column's frequency
        float levelDb = noReferenceLevelDb;
        int bin = 1;            // the live bin nearest the column's frequency
    };

    float liveLoudness() const noexcept;
    void afterNewCurve();
    void refreshColumns (const SpectrumMapping& mapping, const LiveSpectrum& live);

    KaveloAudioProcessor& processor;
    const std::atomic<float>* factoryParam = nullptr;
    const std::atomic<float>* differenceParam = nullptr;
    const std::atomic<float>* matchParam = nullptr;

    ReferenceCurve reference;
    int referenceChoice = 0;
    bool showDifference = false;
    bool loudnessMatch = true;
    ReferenceOffset referenceOffset;

    // Drawing storage, kept between paints.
    std::vector<Column> columns;
    struct ColumnKey
    {
        juce::Rectangle<float> area;
        float lowHz = 0.0f, highHz = 0.0f;
        int fftLength = 0, binCount = 0, revision = -1;
        double sampleRate = 0.0;
        bool operator== (const ColumnKey& other) const noexcept;
    } columnKey;
    std::vector<float> lineYs;   // the drawn line's row per column
    juce::Font labelFont;
};
