#pragma once

#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "engine/ChoiceIndices.h"
#include "views/reference/ReferenceOverlay.h"
#include "views/shared/OpaqueBandImage.h"
#include "views/spectrogram/ColumnInterval.h"
#include "views/spectrogram/MultiResolutionAnalyser.h"
#include "views/spectrogram/SpectrogramDashes.h"
#include "views/spectrogram/SpectrogramImage.h"
#include "views/spectrum/PeakKeepingSmooth.h"
#include "views/spectrum/SpectrumGrid.h"
#include "views/spectrum/SpectrumMapping.h"
#include "views/spectrum/SpectrumSmoothing.h"
#include "views/spectrum/StrokedCurve.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class KaveloAudioProcessor;
class PowerSpectrum;

/** The spectrum view (it also takes the spectrogram role). Once per display frame
    updateFrame reads the view's parameters, copies the newest FFT-size samples from the
    capture ring, transforms them and updates the smoothed levels and the falling history;
    paint only draws what the last frame left: the grid, the spectrum as a line or as bars,
    the history line, the piano strip with its toggle, the reference curve and the hover
    readout. An audio file dropped on the view becomes its reference curve.

    Message thread only. Every buffer is sized when the FFT size changes (and reserved for
    the largest size at construction), so a frame allocates nothing of its own. */
class SpectrumComponent : public juce::Component,
                          public juce::FileDragAndDropTarget
{
public:
    explicit SpectrumComponent (KaveloAudioProcessor& processor);
    ~SpectrumComponent() override;

    /** The per-frame step, called by the editor's refresh on the message thread. */
    void updateFrame();

    /** Rebuilds the transform, the window and every buffer for 2^order points (order
        limited to 9..15); the levels restart from -120 dB and the history from them. */
    void setFftOrder (int order);

    int getFftOrder() const noexcept { return fftOrder; }

    /** With viewOverride SpectrumRole::followParameter, the "spectrogram" parameter; otherwise
        true for SpectrumRole::spectrogram. */
    bool isSpectrogramShown() const noexcept;

    /** The smoothed, untilted level of the bin nearest to a frequency (bins 1 .. N/2 - 1). */
    float levelAtFrequency (float hz) const noexcept;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The part of the view that its paint covers with opaque pixels when drawn 1:1, as
        its last paint at its current size left it (empty before that). */
    juce::Rectangle<int> getOpaqueArea() const noexcept;

    /** Takes the current spectrum as the reference curve. */
    void captureReference();

    /** Drops the reference curve and sets "specRefFactory" to Off. */
    void clearReference();

    /** True when any dragged path names an audio file the reference curve reads. */
    bool isInterestedInFileDrag (const juce::StringArray& files) override;

    /** Reads the first dropped file as the reference curve; a file that cannot be read
        changes nothing. */
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    const ReferenceOverlay& getReference() const noexcept { return reference; }

    /** Follow "spectrogram", or always the spectrum, or always the spectrogram. */
    int viewOverride = SpectrumRole::followParameter;

    /** Compact strip: no piano strip and no piano toggle. */
    bool compact = false;

    /** The spectrogram's clock in milliseconds, which times its columns; tests replace it. */
    std::function<double()> spectrogramClock { [] { return juce::Time::getMillisecondCounterHiRes(); } };

    const SpectrogramImage& getSpectrogramImage() const noexcept { return spectrogramImage; }
    const MultiResolutionAnalyser& getAnalyser() const noexcept { return analyser; }
    double getColumnIntervalSeconds() const noexcept { return columnInterval.seconds; }

    /** Repaints asked for by updateFrame (a frame whose picture is the last one asks none). */
    int getFrameRepaintCount() const noexcept { return frameRepaints; }

private:
    void analyseSpectrum (int channelMode);

    /** True when what paint would draw differs from what the last repaint asked for; then
        it records the new state. */
    bool pictureChanged (bool spectrogramRole, bool columnWritten);

    // The spectrogram role (in views/spectrogram/).
    void prepareSpectrogram();
    /** The spectrogram's frame step; true when it wrote a column. */
    bool updateSpectrogram (int channelMode);
    bool updateSpectrogramColumn (juce::Rectangle<int> area);
    void paintSpectrogram (juce::Graphics& g, juce::Rectangle<float> bounds);
    void drawSpectrogramAxis (juce::Graphics& g, juce::Rectangle<float> area);
    void drawTimeLabel (juce::Graphics& g, juce::Rectangle<float> area, double seconds, float x,
                        juce::Justification justification);
    void refreshBinOctaves();
    SpectrumMapping currentMapping() const noexcept;

    void drawSpectrumGrid (juce::Graphics& g, const SpectrumMapping& m);
    void drawSpectrumLine (juce::Graphics& g, const SpectrumMapping& m, bool spectral);
    void drawSpectrumBars (juce::Graphics& g, const SpectrumMapping& m, bool spectral, int bands);
    void drawHistoryLine (juce::Graphics& g, const SpectrumMapping& m);
    void drawPianoStrip (juce::Graphics& g, const SpectrumMapping& m);
    void drawHoverReadout (juce::Graphics& g, const SpectrumMapping& m);
    void drawReferenceCurve (juce::Graphics& g, const SpectrumMapping& m);
    void updateReferenceOffset();
    LiveSpectrum liveSpectrum() const noexcept;
    void drawPianoToggle (juce::Graphics& g, juce::Rectangle<float> bounds);

    /** Aggregates levels into columns, smooths them and builds the path through the drawn
        columns (and, when fill is given, the same path closed along the plot's bottom).
        False when no column is drawn. */
    bool buildColumnPath (const std::vector<float>& levels, std::vector<float>& columnValues,
                          const SpectrumMapping& m, juce::Path& line, juce::Path* fill);
    void prepareGradients (juce::Rectangle<float> plot, float scale);
    void drawBackground (juce::Graphics& g, juce::Rectangle<float> bounds);

    float read (const std::atomic<float>* parameter) const noexcept;

    KaveloAudioProcessor& processor;

    // The parameters the view reads, looked up once.
    const std::atomic<float>* fftSizeParam = nullptr;
    const std::atomic<float>* tiltParam = nullptr;
    const std::atomic<float>* smoothParam = nullptr;
    const std::atomic<float>* rangeParam = nullptr;
    const std::atomic<float>* bandsParam = nullptr;
    const std::atomic<float>* freqColourParam = nullptr;
    const std::atomic<float>* historyParam = nullptr;
    const std::atomic<float>* pianoParam = nullptr;
    const std::atomic<float>* spectrogramParam = nullptr;
    const std::atomic<float>* channelModeParam = nullptr;
    const std::atomic<float>* focusParam = nullptr;
    const std::atomic<float>* staticColourParam = nullptr;
    const std::atomic<float>* sgScaleParam = nullptr;
    const std::atomic<float>* sgColourParam = nullptr;
    const std::atomic<float>* sgFloorParam = nullptr;
    const std::atomic<float>* sgBiasParam = nullptr;
    const std::atomic<float>* sgFreezeParam = nullptr;

    int fftOrder = 13;
    int fftLength = 8192;
    int binCount = 4096;
    std::unique_ptr<PowerSpectrum> transform;
    std::unique_ptr<juce::dsp::WindowingFunction<float>> window;
    std::vector<float> leftSamples, rightSamples;
    std::vector<float> fftBuffer;
    std::vector<float> smoothedDb;
    std::vector<float> historyDb;

    /** log2 (fk / 1000) per bin for the current size and rate. */
    std::vector<float> binOctaves;
    double sampleRate = 48000.0;
    double octavesRate = 0.0;
    int octavesLength = 0;

    /** Tilt, level floor and displayed frequency range. */
    SpectrumGlides glides;

    // The spectrogram: its analysis, input, picture, timing and the settings of the frame.
    MultiResolutionAnalyser analyser;
    std::vector<float> spectrogramLeft, spectrogramRight, spectrogramMono;
    SpectrogramImage spectrogramImage;
    ColumnInterval columnInterval;
    int spectrogramScale = 0, spectrogramColourMap = 0;
    float spectrogramFloorDb = -100.0f, spectrogramBias = 0.0f;
    juce::StringArray spectrogramAxisLabels;
    SpectrogramDashes spectrogramDashes;

    float hoverX = -1.0f;
    bool historyOn = false;
    bool historyWasOn = false;
    bool pianoVisible = false;
    juce::Rectangle<float> pianoToggleArea;

    // Painting storage, kept between frames.
    std::vector<float> columns, historyColumns;
    std::vector<juce::Point<float>> linePoints;
    PeakKeepingSmoothScratch smoothScratch;
    juce::Path linePath, fillPath, historyPath, boxPath;

    /** What a curve's path was last built from: the levels as of a revision (a frame that
        steps the levels makes a new one), the axes, the tilt and the analysis. A paint from
        the same source draws the kept path and outlines. */
    struct CurveSource
    {
        int revision = -1;
        juce::Rectangle<float> area;
        float lowHz = 0.0f, highHz = 0.0f, floorDb = 0.0f, tiltDbPerOct = 0.0f;
        int fftLength = 0;
        double sampleRate = 0.0;

        bool operator== (const CurveSource& o) const noexcept;
    };
    CurveSource curveSourceFor (const SpectrumMapping& m) const noexcept;
    CurveSource lineSource, historySource;
    bool lineBuilt = false, historyBuilt = false;   // a column was drawn when last built
    int levelsRevision = 0;
    StrokedCurve glowOutline, lineOutline, historyOutline;

    // The panel background and the spectral fill (its colours with the dark shade over
    // them) are painted once per size and scale into images and blended in each frame:
    // the same pixels at a fraction of the cost of the gradients.
    juce::Image backgroundImage, spectralFillImage;
    OpaqueBandImage backgroundBands;    // the background taken apart, when drawn 1:1
    float backgroundScale = 0.0f, gradientScale = 0.0f;
    juce::Rectangle<float> gradientPlot { -1.0f, -1.0f, 0.0f, 0.0f };
    juce::ColourGradient spectralLine, spectralGlow, flatFill;
    juce::Colour flatFillColour;

    juce::Font scaleFont, axisFont, titleFont, readoutFont, pianoKeyFont, pianoLabelFont;

    /** The label texts and box widths of both grid tables, made once. */
    struct GridLabels
    {
        juce::StringArray texts;
        std::vector<float> boxWidths;
        std::vector<float> xs;
        std::vector<GridLabelPlacement> placements;
    };
    GridLabels majorLabels, minorLabels;
    juce::StringArray dbLabels;   // 0, -12, -24 ... -132 dB
    float unitBoxWidth = 0.0f;

    /** The reference curve, its offset and its drawing. */
    ReferenceOverlay reference { processor };

    /** Everything paint draws from, apart from the level arrays, as the last repaint asked
        for it; the levels themselves are kept as copies. */
    struct Shown
    {
        bool spectrogramRole = false, compact = false, spectral = false, history = false, piano = false;
        int bands = 0, fftLength = 0, spectrogramScale = 0, referenceRevision = -1, referenceChoice = -1;
        float lowHz = 0.0f, highHz = 0.0f, floorDb = 0.0f, tiltDbPerOct = 0.0f, hoverX = 0.0f, referenceDb = 0.0f;
        bool referenceActive = false, referenceValid = false, referenceLoudness = false, referenceDifference = false;
        double sampleRate = 0.0;
        long long timeLabelSteps = 0;
        juce::uint32 flatColour = 0;

        bool operator== (const Shown& o) const noexcept;
    };
    Shown shown;
    bool shownOnce = false;

    // Silent frames in a row that changed nothing, and the settings of the last frame's step.
    struct QuietStep
    {
        bool history = false;
        float attack = 0.0f, release = 0.0f;
    } quietStep;
    int quietFrames = 0;
    bool lastFrameSilent = false;
    bool levelsStood = false;   // this frame left the levels and the history as they were
    std::vector<float> shownLevels, shownHistory;
    int frameRepaints = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpectrumComponent)
};
