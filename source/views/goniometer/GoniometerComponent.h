#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <vector>

#include "views/goniometer/DotRaster.h"
#include "views/goniometer/PolarLevels.h"
#include "views/goniometer/SpokeRaster.h"
#include "views/goniometer/TraceColourTable.h"
#include "views/shared/OpaqueBandImage.h"

class KaveloAudioProcessor;

/** The stereo-field view: a goniometer in three modes ("gonioMode": 0 Lissajous, every
    pair a point with mid up and side across; 1 Polar Sample, every pair a point at its
    stereo angle with a compressed radius; 2 Polar Level, 180 spokes whose lengths are the
    levels found at their angles) with a phase-correlation bar beside it.

    Once per frame it copies the newest 2048 samples of both channels from the capture
    ring, keeps only the focus band when one is chosen, measures and smooths the
    correlation and, in Polar Level, updates the angular bins. The two point modes draw
    into a persistence image that fades on every paint; Polar Level draws its spokes afresh
    on every paint. Dots and spokes are written straight into an image's pixels and the
    image is blitted where it holds anything. Message thread only.

    NaN and infinite samples are read as 0 (silence), before the band split, so they reach
    neither the filters, the correlation, the bins nor any pixel. */
class GoniometerComponent : public juce::Component
{
public:
    explicit GoniometerComponent (KaveloAudioProcessor& processor);
    ~GoniometerComponent() override;

    /** The per-frame step, called by the editor's refresh on the message thread. */
    void updateFrame();

    void paint (juce::Graphics& g) override;

    /** The part of the view that its paint covers with opaque pixels when drawn 1:1, as
        its last paint at its current size left it (empty before that). */
    juce::Rectangle<int> getOpaqueArea() const noexcept;

    /** Samples analysed per frame. */
    static constexpr int blockSize = 2048;

    /** Repaints asked for by updateFrame (a frame whose picture is the last one asks none). */
    int getFrameRepaintCount() const noexcept { return frameRepaints; }

    /** What the last frame and paint left, for tests and the benchmark. */
    float getCorrelation() const noexcept                  { return correlation; }
    const PolarLevels& getPolarLevels() const noexcept     { return polarLevels; }
    const juce::Image& getPersistenceImage() const noexcept { return persistenceImage; }
    const float* getLeftSamples() const noexcept           { return leftSamples.data(); }
    const float* getRightSamples() const noexcept          { return rightSamples.data(); }

private:
    friend struct ViewTestAccess;   // tests paint the cached static layer through a probe

    void readSamples (int focus, double sampleRate);
    void updatePolarLevel();
    void drawStaticLayer (juce::Graphics& g, juce::Rectangle<float> scope, juce::Rectangle<float> bar);
    void drawGuides (juce::Graphics& g, juce::Rectangle<float> area);
    void drawCorrelationScale (juce::Graphics& g, juce::Rectangle<float> area);
    /** Fades the persistence image and draws the frame's points into it (two point modes),
        or draws the frame's spokes into it (Polar Level); true when its pixels changed. */
    bool drawTraces (juce::Rectangle<float> area);
    bool drawPolarLevel (juce::Rectangle<float> area);
    /** Keeps a copy of an area of the persistence image; samePixels compares it with the
        area as it is now. */
    void keepPixels (juce::Rectangle<int> area);
    bool samePixels (juce::Rectangle<int> area) const;
    void drawCorrelationBar (juce::Graphics& g, juce::Rectangle<float> area);
    void drawLitPart (juce::Graphics& g, juce::Rectangle<float> area, juce::Rectangle<int> lit);
    float parameter (int index) const noexcept;

    KaveloAudioProcessor& processorRef;

    std::vector<float> leftSamples, rightSamples;   // the frame's samples, band-filtered
    float gain = 1.0f;
    float correlation = 0.0f;
    juce::Image persistenceImage;
    int imageWidth = 0;
    int imageHeight = 0;
    juce::Rectangle<int> litArea;      // holds every pixel of the image that is not clear
                                       // (in Polar Level the image holds this paint's spokes)
    PolarLevels polarLevels;
    int displayMode = 0;
    int detectMode = 0;
    int lastMode = -1;
    bool guidesOn = true;
    bool normalize = false;
    bool useColourMap = true;
    float persistence = 0.55f;
    float dotSize = 1.5f;

    // The ring's samples with the band split's warm-up in front, read only while a focus
    // band is chosen.
    std::vector<float> readLeft, readRight;

    // What does not change from frame to frame (the panel, the guides, the correlation
    // track and its scale), drawn once per size, display scale and guide setting. Nothing
    // dynamic lies under any of it, so blitting it first keeps the drawing order's result.
    juce::Image staticLayer;           // ARGB, at the display's physical resolution
    OpaqueBandImage staticBands;       // the same, for drawing at 1:1
    int staticWidth = 0, staticHeight = 0;
    float staticScale = 0.0f;
    bool staticGuides = false;

    DotRaster dots;
    SpokeRaster spokes;
    TraceColourTable dotColours { 0.85f }, spokeColours { 0.9f };
    juce::Font labelFont, scaleFont, readoutFont, captionFont;

    // What the last repaint showed: the guides, the bar with its readout, and the spokes.
    struct Spoke
    {
        int bin = 0;
        float length = 0.0f;
        juce::PixelARGB colour;

        bool operator== (const Spoke& o) const noexcept
        {
            return bin == o.bin && length == o.length && colour.getNativeARGB() == o.colour.getNativeARGB();
        }
    };
    bool shownGuides = true;
    juce::Rectangle<float> shownBar;
    int shownReadout = 0;
    std::vector<Spoke> spokesNow, spokesShown;
    std::vector<juce::uint32> keptPixels;
    int frameRepaints = 0;

    // The parameters, looked up once by id.
    std::vector<std::atomic<float>*> parameterValues;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GoniometerComponent)
};
