#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "views/scope/ScopeColour.h"
#include "views/scope/ScopeColumnCoverage.h"
#include "views/scope/ScopeComposite.h"
#include "views/shared/OpaqueBandImage.h"

class KaveloAudioProcessor;

/** The oscilloscope view. Once per frame it either captures the newest span of samples,
    aligned on a rising zero crossing, as a triggered trace, or, for spans longer than two
    samples per pixel (and always in free run), writes the samples that arrived since the
    previous frame into a circular image of min/max columns coloured by the energy of
    three frequency bands, with a decaying per-column band history above it. */
class ScopeComponent : public juce::Component
{
public:
    explicit ScopeComponent (KaveloAudioProcessor& processor);
    ~ScopeComponent() override;

    /** The per-frame step, called by the editor's refresh on the message thread. */
    void updateFrame();

    void paint (juce::Graphics& g) override;

    /** The part of the view that its paint covers with opaque pixels when drawn 1:1, as
        its last paint at its current size left it (empty before that). */
    juce::Rectangle<int> getOpaqueArea() const noexcept;

    /** The plot area in component pixels. */
    juce::Rectangle<int> getPlotArea() const noexcept;

    /** One entry per image column: the decaying band maxima written with that column. */
    struct PeakHistoryEntry
    {
        float low = 0.0f, mid = 0.0f, high = 0.0f;
    };

    /** What the last frame left for painting, for tests and the benchmark. */
    bool isScrolling() const noexcept                         { return scrolling; }
    int getSampleCount() const noexcept                       { return sampleCount; }
    int getWriteColumn() const noexcept                       { return writeColumn; }
    double getPendingSamples() const noexcept                 { return pendingSamples; }
    const juce::Image& getScopeImage() const noexcept         { return scopeImage; }
    const float* getDisplaySamples() const noexcept           { return displaySamples.data(); }
    const float* getLowBand() const noexcept                  { return lowBand.data(); }
    const float* getMidBand() const noexcept                  { return midBand.data(); }
    const float* getHighBand() const noexcept                 { return highBand.data(); }
    const std::vector<PeakHistoryEntry>& getPeakHistory() const noexcept { return peakHistory; }

    /** Samples each working array holds. */
    static constexpr int arraySize = 524288;

    /** Repaints asked for by updateFrame (a frame whose picture is the last one asks none). */
    int getFrameRepaintCount() const noexcept { return frameRepaints; }

private:
    friend struct ViewTestAccess;   // tests paint the cached grid through a probe

    void captureTriggered (int channelMode, float a200, float a2k, int warmUpSamples);
    /** Writes the columns of the samples that arrived; returns how many it wrote. */
    int renderColumns (int channelMode, float a200, float a2k);
    /** Asks for the repaint of what this frame changed, if anything. */
    void repaintChanges (int columnsWritten);
    void refreshTraceColours();
    void buildTraceColourStrip (int plotWidth);
    void updateBackground (juce::Graphics& g, juce::Rectangle<float> gridArea);
    void drawBackground (juce::Graphics& g) const;
    void drawPeakHistoryStrip (juce::Graphics& g, juce::Rectangle<int> plot);
    void drawGrid (juce::Graphics& g, juce::Rectangle<float> plot) const;
    void drawTrace (juce::Graphics& g, juce::Rectangle<int> plot);
    void drawScrollingImage (juce::Graphics& g, juce::Rectangle<int> plot);
    float parameter (int index) const noexcept;

    KaveloAudioProcessor& processorRef;

    std::vector<float> leftSamples, rightSamples;
    std::vector<float> displaySamples, lowBand, midBand, highBand;

    int sampleCount = 2048;
    uint32_t lastWriteIndex = 0;
    bool freeRun = false;
    bool scrolling = false;

    juce::Image scopeImage;
    int imageWidth = 0;
    int imageHeight = 0;
    int writeColumn = 0;
    double pendingSamples = 0.0;

    float lowPass200 = 0.0f, lowPass2k = 0.0f;
    float lowEnvelope = 0.0f, midEnvelope = 0.0f, highEnvelope = 0.0f;

    std::vector<PeakHistoryEntry> peakHistory;
    float peakHoldLow = 0.0f, peakHoldMid = 0.0f, peakHoldHigh = 0.0f;

    int colourMode = 1;
    int colourMap = 0;
    int focusMode = 0;
    float brightness = 1.0f;
    float antiFlicker = 0.35f;
    bool mirror = true;
    bool peakHistoryOn = false;
    bool frozen = false;
    float timeSpanMs = 3000.0f;

    // The triggered trace's colours as a one-row image, one pixel per plot column in the
    // colour of the segment over the column's centre (a segment takes the colour of its
    // first sample's bands). It is worked out in updateFrame, for the settings, span and
    // width it was made for, so paint only fills the trace, joined into one stroke, with it.
    juce::Image traceColourStrip;
    ScopeColourSettings traceColourSettings;
    int traceColourSegments = 0;        // sampleCount - 1 the strip was made for; 0 = stale
    juce::Path tracePath, strokedTracePath, stripPath;

    // The panel and the grid change only with the size, the time span and the grid's area:
    // they are drawn once into an image at the context's pixel scale and blitted per paint.
    struct BackgroundKey
    {
        int width = 0, height = 0;
        float scale = 0.0f, timeSpanMs = 0.0f;
        juce::Rectangle<float> grid;

        bool operator== (const BackgroundKey& o) const noexcept
        {
            return width == o.width && height == o.height && scale == o.scale && timeSpanMs == o.timeSpanMs && grid == o.grid;
        }
    };
    juce::Image backgroundCache;
    BackgroundKey backgroundKey;
    OpaqueBandImage backgroundBands;    // the cache taken apart, when it is drawn 1:1

    // The plot's picture per paint (see ScopeComposite) and the trace's rows for it.
    ScopeComposite composite;
    std::vector<float> traceRows;
    static constexpr float traceHalfWidth = 0.75f;

    // What the last repaint showed: the settings the whole view is drawn with, the
    // triggered trace's rows and colours, and how many of the newest image columns are
    // the same column (once that is the whole image, another such column changes nothing).
    struct Shown
    {
        bool scrolling = false, peakHistory = false, frozen = false;
        int sampleCount = 0, imageWidth = 0, imageHeight = 0;
        float timeSpanMs = 0.0f;

        bool operator== (const Shown& o) const noexcept
        {
            return scrolling == o.scrolling && peakHistory == o.peakHistory && frozen == o.frozen
                && sampleCount == o.sampleCount && imageWidth == o.imageWidth && imageHeight == o.imageHeight
                && timeSpanMs == o.timeSpanMs;
        }
    };
    struct ColumnLook
    {
        ScopeColumnSpan span;
        juce::uint32 colour = 0;
        PeakHistoryEntry peaks;

        bool operator== (const ColumnLook& o) const noexcept
        {
            return span.top == o.span.top && span.bottom == o.span.bottom && colour == o.colour
                && peaks.low == o.peaks.low && peaks.mid == o.peaks.mid && peaks.high == o.peaks.high;
        }
    };
    Shown shown;
    bool shownOnce = false;
    std::vector<float> shownTrace;
    std::vector<juce::uint32> shownTraceColours;
    ColumnLook lastColumn;
    int sameColumns = 0;
    int frameRepaints = 0;

    // The parameters, looked up once by id.
    std::vector<std::atomic<float>*> parameterValues;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScopeComponent)
};
