/*
 * Draws an oscilloscope from the processor's capture ring, either as an image that scrolls by
 * whole columns or as a single trace that starts at a rising zero crossing. updateFrame reads the
 * parameters, picks the mode, fills the image or the trace arrays, and lets repaintChanges decide
 * how much of the component is invalid. paint then shows what the last frame left behind and takes
 * nothing from the ring. The image is circular: writeColumn marks its oldest column, and the peak
 * history uses the same index. The panel and grid come from a cached picture that must be brought
 * up to date before anything is drawn over it.
 */
#include "views/scope/ScopeComponent.h"

#include "engine/ChoiceIndices.h"
#include "engine/KaveloAudioProcessor.h"
#include "look/Palette.h"
#include "look/panels/PanelPainters.h"
#include "look/text/MakeFont.h"
#include "look/text/TextRules.h"
#include "look/text/TextStyles.h"
#include "views/scope/ScopeColumnBudget.h"
#include "views/scope/ScopeColumnCoverage.h"
#include "views/scope/ScopePlotArea.h"
#include "views/scope/ScopeSampleCount.h"
#include "views/scope/ScopeTimeLabels.h"
#include "views/scope/ScopeTrigger.h"
#include "views/shared/SignalRules.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The parameters the view reads, in the order of parameterValues.
    enum ParameterIndex
    {
        // The order must match parameterIds below, since the constructor stores the value pointers
        // in that order and parameter() looks them up by these indices. numParameters has to stay
        // last because it sizes the table.
        pScopeMs, pScopeZoom, pChannelMode, pScopeFree, pScopeBright, pScopeAntiFlicker,
        pScopeMirror, pScopePeakHist, pScopeColorMap, pScopeColorMode, pStaticColor,
        pFocus, pScopeFreeze, numParameters
    };

    const char* const parameterIds[numParameters] = {
        "scopeMs", "scopeZoom", "channelMode", "scopeFree", "scopeBright", "scopeAntiFlicker",
        "scopeMirror", "scopePeakHist", "scopeColorMap", "scopeColorMode", "staticColor",
        "focus", "scopeFreeze"
    };

    // Samples before the span in which the triggered trace looks for its rising zero crossing.
    constexpr int triggerSearchSamples = 2048;

    // Segments of the triggered trace stroked as one path.
    constexpr int traceChunkSegments = 32;

    // The peak-history strip's three lines: low, mid, high.
    const juce::Colour stripColours[3] = {
        juce::Colour::fromFloatRGBA (1.0f, 0.15f, 0.15f, 0.9f),
        juce::Colour::fromFloatRGBA (0.1f, 1.0f, 0.3f, 0.9f),
        juce::Colour::fromFloatRGBA (0.35f, 0.45f, 1.0f, 0.9f)
    };
}

ScopeComponent::ScopeComponent (KaveloAudioProcessor& processor)
    : processorRef (processor),
      leftSamples ((size_t) arraySize, 0.0f),
      rightSamples ((size_t) arraySize, 0.0f),
      displaySamples ((size_t) arraySize, 0.0f),
      lowBand ((size_t) arraySize, 0.0f),
      midBand ((size_t) arraySize, 0.0f),
      highBand ((size_t) arraySize, 0.0f)
{
    setOpaque (false);

    // What the last repaint showed is kept in storage of the largest size it can need.
    shownTrace.reserve ((size_t) arraySize);
    shownTraceColours.reserve (8192);

    // One entry is pushed per id, a null one included, so that the enum's indices still fit when a
    // parameter does not exist.
    parameterValues.reserve (numParameters);
    for (auto* id : parameterIds)
        parameterValues.push_back (processorRef.parameters.getRawParameterValue (id));

    // Before the first frame the trace is a flat line in the colour of silence; its
    // colour strip is made at the first paint, once the component has a size.
    traceColourSettings = { colourMode, colourMap, brightness, Palette::flat() };
}

// Members go in reverse order: the peak history, the image, then the sample arrays.
ScopeComponent::~ScopeComponent() = default;

float ScopeComponent::parameter (int index) const noexcept
{
    // An id the processor does not know left a null pointer here and reads as 0, which means off
    // for the switches.
    if (auto* value = parameterValues[(size_t) index])
        return value->load (std::memory_order_relaxed);
    return 0.0f;
}

juce::Rectangle<int> ScopeComponent::getPlotArea() const noexcept
{
    return ScopePlotArea::forSize (getWidth(), getHeight());
}

//==============================================================================
void ScopeComponent::updateFrame()
{
    auto& ring = processorRef.captureRing;
    const double sampleRate = processorRef.analysisSampleRate.load (std::memory_order_relaxed);

    // The parameters are read before the freeze test, so that a frozen trace can still follow a
    // change of colour.
    const float scopeMs = parameter (pScopeMs);
    const float zoom = parameter (pScopeZoom);
    timeSpanMs = scopeTimeSpanMs (scopeMs, zoom);
    const int channelMode = (int) parameter (pChannelMode);
    freeRun = parameter (pScopeFree) > 0.5f;
    brightness = parameter (pScopeBright);
    antiFlicker = parameter (pScopeAntiFlicker);
    mirror = parameter (pScopeMirror) > 0.5f;
    peakHistoryOn = parameter (pScopePeakHist) > 0.5f;
    colourMap = (int) parameter (pScopeColorMap);
    // The static colour switch overrides the chosen colour mode, and from here on it is just
    // another mode value.
    colourMode = parameter (pStaticColor) > 0.5f ? (int) scopeColourStatic : (int) parameter (pScopeColorMode);
    focusMode = (int) parameter (pFocus);
    frozen = parameter (pScopeFreeze) > 0.5f;

    if (frozen)
    {
        // The picture stays; what arrives meanwhile is skipped. The trace still takes up a
        // change of its colour settings, the image keeps the colours it was written in.
        lastWriteIndex = ring.getWriteIndex();
        pendingSamples = 0.0;

        if (! scrolling)
            refreshTraceColours();

        repaintChanges (0);
        return;
    }

    const int n = scopeSampleCount ((double) scopeMs, (double) zoom, sampleRate);

    // A new span length makes the old columns incomparable with the new ones, so the scrolling
    // picture starts over: empty image, filters at rest, and reading from the current ring
    // position. Clearing shownOnce forces a full repaint at the end of this frame.
    if (n != sampleCount)
    {
        sampleCount = n;
        writeColumn = 0;
        pendingSamples = 0.0;
        lowPass200 = lowPass2k = 0.0f;
        lastWriteIndex = ring.getWriteIndex();

        if (scopeImage.isValid())
            scopeImage.clear (scopeImage.getBounds());
        sameColumns = 0;
        shownOnce = false;
    }

    scrolling = scopeScrolls (sampleCount, getWidth(), freeRun);

    const auto split = BandSplit::forRate (sampleRate);

    int written = 0;
    // The scrolling path reports how many columns it wrote, which repaintChanges needs; the
    // triggered path leaves written at 0 and is judged by comparing its samples. A sample rate
    // that is zero, negative or not finite gives the trace no filter warm-up.
    if (scrolling)
        written = renderColumns (channelMode, split.a200, split.a2k);
    else
        captureTriggered (channelMode, split.a200, split.a2k,
                          sampleRate > 0.0 && std::isfinite (sampleRate) ? BandSplit::warmUpSamples (sampleRate) : 0);

    repaintChanges (written);
}

void ScopeComponent::repaintChanges (int columnsWritten)
{
    // Gathers the settings and sizes that affect more than the plot's moving content. If one of
    // them differs from the last repaint, the whole component is invalidated; otherwise the tests
    // below look for a change in the picture itself.
    Shown now;
    now.scrolling = scrolling;
    now.peakHistory = peakHistoryOn;
    now.frozen = frozen;
    now.sampleCount = sampleCount;
    now.imageWidth = imageWidth;
    now.imageHeight = imageHeight;
    now.timeSpanMs = timeSpanMs;

    if (! shownOnce || ! (now == shown))
    {
        shown = now;
        shownOnce = true;
        // Emptied rather than filled, so the next triggered frame finds no match, repaints the
        // plot once more and records what it shows.
        shownTrace.clear();
        shownTraceColours.clear();
        ++frameRepaints;
        repaint();
        return;
    }

    // Only the plot changes from frame to frame (the trace's stroke reaches a little past it).
    const auto plot = getPlotArea().expanded (3);
    if (scrolling)
    {
        // The picture moves on by the new columns, unless every column it holds, the new
        // ones too, is one and the same column.
        if (columnsWritten > 0 && sameColumns - columnsWritten < imageWidth)
        {
            ++frameRepaints;
            repaint (plot);
        }
        return;
    }

    const int n = sampleCount;
    // The size is compared first, because displaySamples is allocated for the longest span and
    // holds stale values past n.
    const bool traceSame = (int) shownTrace.size() == n && std::equal (shownTrace.begin(), shownTrace.end(), displaySamples.begin());
    bool coloursSame = false;
    // The strip has one pixel per plot column, so comparing its raw pixels finds a change of
    // colour even where the samples stayed the same. A strip that is not ready counts as unchanged
    // only if none was shown before.
    if (traceColourStrip.isValid() && traceColourSegments == n - 1)
    {
        const juce::Image::BitmapData strip (traceColourStrip, juce::Image::BitmapData::readOnly);
        const auto* colours = reinterpret_cast<const juce::uint32*> (strip.getLinePointer (0));
        coloursSame = (int) shownTraceColours.size() == strip.width
                       && std::equal (shownTraceColours.begin(), shownTraceColours.end(), colours);
        if (! coloursSame)
            shownTraceColours.assign (colours, colours + strip.width);
    }
    else
    {
        coloursSame = shownTraceColours.empty();
        shownTraceColours.clear();
    }

    if (traceSame && coloursSame)
        return;

    shownTrace.assign (displaySamples.begin(), displaySamples.begin() + n);
    ++frameRepaints;
    repaint (plot);
}

void ScopeComponent::captureTriggered (int channelMode, float a200, float a2k, int warmUpSamples)
{
    // The copy: the band split's warm-up, then the trigger search, then the span. The span
    // is at most 520192 samples, so the copy always has room for 4048 samples of warm-up.
    const int warmUp = std::clamp (warmUpSamples, 0, arraySize - sampleCount - triggerSearchSamples);
    // The three parts lie in time order, oldest first: warmUp samples, 2048 samples to search,
    // then room for the span. readLatest ends at the newest sample, as its offset is 0.
    const int n = warmUp + triggerSearchSamples + sampleCount;
    processorRef.captureRing.readLatest (leftSamples.data(), rightSamples.data(), n, 0);

    // The search result is relative to the end of the warm-up part. It must lie in 0..2048, so
    // that the span read from start stays inside the n samples copied. With a warm-up of 4000 and
    // a crossing at 300, start is 4300: the filters run over samples 300 to 4299 and the trace
    // begins at 4300.
    const int start = warmUp + findRisingZeroCrossing (channelMode, leftSamples.data() + warmUp,
                                                       rightSamples.data() + warmUp, triggerSearchSamples);

    // The filters settle on the samples just before the trace, so that its left edge shows
    // the bands as they run, not the step from rest that a start at any phase would give.
    // A sample that is not finite counts as silence here, so it cannot poison the trace.
    BandSplit split;
    split.a200 = a200;
    split.a2k = a2k;

    for (int i = start - warmUp; i < start; ++i)
    {
        const float x = mixForChannelMode (channelMode, leftSamples[(size_t) i], rightSamples[(size_t) i]);
        split.process (std::isfinite (x) ? x : 0.0f);
    }

    // With one band in focus the other two are stored as zero, so the colour follows the focused
    // band alone, just as the line does.
    const bool keepLow = focusMode == FocusBand::full || focusMode == FocusBand::low;
    const bool keepMid = focusMode == FocusBand::full || focusMode == FocusBand::mid;
    const bool keepHigh = focusMode == FocusBand::full || focusMode == FocusBand::high;

    for (int j = 0; j < sampleCount; ++j)
    {
        const float x = mixForChannelMode (channelMode, leftSamples[(size_t) (start + j)], rightSamples[(size_t) (start + j)]);
        const auto bands = split.process (x);

        displaySamples[(size_t) j] = focusMode == FocusBand::low ? bands.low
                                   : focusMode == FocusBand::mid ? bands.mid
                                   : focusMode == FocusBand::high ? bands.high
                                                    : x;
        lowBand[(size_t) j] = keepLow ? bands.low : 0.0f;
        midBand[(size_t) j] = keepMid ? bands.mid : 0.0f;
        highBand[(size_t) j] = keepHigh ? bands.high : 0.0f;
    }

    traceColourSegments = 0;   // the bands are new: every colour is worked out again
    refreshTraceColours();
}

void ScopeComponent::refreshTraceColours()
{
    const ScopeColourSettings settings { colourMode, colourMap, brightness, Palette::flat() };
    const int width = getPlotArea().getWidth();

    // Nothing is rebuilt while settings, segment count and width all match the strip.
    // captureTriggered sets the segment count to 0 to get past this test, since new band levels
    // would not show up in any of these values.
    if (settings == traceColourSettings && traceColourSegments == sampleCount - 1
         && traceColourStrip.isValid() && traceColourStrip.getWidth() == width)
        return;

    traceColourSettings = settings;
    buildTraceColourStrip (width);
}

void ScopeComponent::buildTraceColourStrip (int plotWidth)
{
    // Zero marks the strip as not ready. The real count is stored only after the last pixel is
    // written, so an early return below leaves a state that the drawing code recognises and skips.
    traceColourSegments = 0;
    const int segments = sampleCount - 1;

    if (plotWidth < 1 || segments < 1)
        return;

    // A new strip only when the plot's width changes.
    if (! traceColourStrip.isValid() || traceColourStrip.getWidth() != plotWidth)
        traceColourStrip = juce::Image (juce::Image::ARGB, plotWidth, 1, false, juce::SoftwareImageType());

    juce::Image::BitmapData strip (traceColourStrip, juce::Image::BitmapData::writeOnly);
    // Each column takes the segment under its centre. At 600 columns and 300 segments xScale is 2,
    // so columns 10 and 11 give 5.25 and 5.75, both segment 5, and the colour is worked out once.
    // At 1200 segments column 10 gives 10.5 / 0.5 = 21 and segment 20 is passed over.
    const float xScale = (float) plotWidth / (float) segments;   // segment i spans x (i) .. x (i + 1)
    int previous = -1;
    juce::PixelARGB colour;

    for (int c = 0; c < plotWidth; ++c)
    {
        const int segment = std::min ((int) (((float) c + 0.5f) / xScale), segments - 1);

        if (segment != previous)
        {
            colour = columnColour (traceColourSettings,
                                   std::abs (lowBand[(size_t) segment]),
                                   std::abs (midBand[(size_t) segment]),
                                   std::abs (highBand[(size_t) segment])).getPixelARGB();
            previous = segment;
        }

        *reinterpret_cast<juce::PixelARGB*> (strip.getPixelPointer (c, 0)) = colour;
    }

    traceColourSegments = segments;
}

// Appends the columns that the newly arrived samples fill and returns their number. Filters,
// envelopes and peak holds run on from one call to the next, so the columns join without a step at
// frame borders.
int ScopeComponent::renderColumns (int channelMode, float a200, float a2k)
{
    auto& ring = processorRef.captureRing;
    const auto plot = getPlotArea();
    const int width = plot.getWidth();
    const int height = ScopePlotArea::imageHeight (plot.getHeight(), peakHistoryOn);

    if (width <= 0 || height <= 0)
        return 0;

    // A new size gives a new, cleared image, and all that belongs to the old one is reset with it.
    // This frame writes no columns; reading resumes next time from the ring position stored here,
    // so no backlog builds up.
    if (width != imageWidth || height != imageHeight)
    {
        scopeImage = juce::Image (juce::Image::ARGB, width, height, true, juce::NativeImageType());
        imageWidth = width;
        imageHeight = height;
        writeColumn = 0;
        pendingSamples = 0.0;
        lowPass200 = lowPass2k = 0.0f;
        lowEnvelope = midEnvelope = highEnvelope = 0.0f;
        peakHistory.resize ((size_t) width);
        lastWriteIndex = ring.getWriteIndex();
        sameColumns = 0;
        shownOnce = false;
        return 0;
    }

    if (peakHistory.size() != (size_t) imageWidth)
        peakHistory.resize ((size_t) imageWidth);

    // The fractional spc sets the pace, which keeps the scroll speed true to the time span, while
    // the whole-number step is what a column actually reads. 48000 samples over 700 columns give
    // an spc of 68.57 and a step of 69.
    const double spc = ScopeColumnBudget::samplesPerColumn (sampleCount, imageWidth);
    const int step = ScopeColumnBudget::samplesReadPerColumn (spc);

    const uint32_t w = ring.getWriteIndex();
    // The difference is taken modulo 2^32, so it stays right when the index wraps: from 4294967290
    // to 10 it is 16.
    const uint32_t fresh = w - lastWriteIndex;
    lastWriteIndex = w;

    const auto plan = ScopeColumnBudget::plan (pendingSamples, fresh, ring.getCapacity(), spc, imageWidth, arraySize);
    // Kept even when no column is complete, or short frames would lose their samples. With an spc
    // of 68.57, 40 pending and 512 fresh samples make 552: 8 columns are written, about 3.4
    // samples stay pending, and the copy takes 8 x 69 = 552 samples ending 3 before the newest.
    pendingSamples = plan.pending;

    if (plan.columns <= 0)
        return 0;

    const int count = plan.count;
    ring.readLatest (leftSamples.data(), rightSamples.data(), count, plan.offset);

    const float centre = (float) imageHeight * 0.5f;
    const float scale = (float) imageHeight * 0.46f;
    // An antiFlicker of 0 gives a release of 0.5, and 1 gives 0.02; the attack does not depend on
    // it.
    const float release = 0.5f - 0.48f * antiFlicker;
    const float attack = 0.6f;

    const ScopeColourSettings settings { colourMode, colourMap, brightness, Palette::flat() };
    const bool keepLow = focusMode == FocusBand::full || focusMode == FocusBand::low;
    const bool keepMid = focusMode == FocusBand::full || focusMode == FocusBand::mid;
    const bool keepHigh = focusMode == FocusBand::full || focusMode == FocusBand::high;

    // Opened for reading and writing because just the new columns are replaced and the rest of the
    // image has to survive.
    juce::Image::BitmapData pixels (scopeImage, juce::Image::BitmapData::readWrite);

    for (int c = 0; c < plan.columns; ++c)
    {
        float lo = 0.0f, mid = 0.0f, hi = 0.0f;
        // Starting with the minimum above the maximum marks a column without samples, which
        // scopeColumnSpan turns into 0 to 0. That happens if the copy was capped at arraySize and
        // ran out before the last columns.
        float mn = 1e9f, mx = -1e9f;

        const int first = c * step;
        const int end = std::min (first + step, count);

        for (int k = first; k < end; ++k)
        {
            const float x = mixForChannelMode (channelMode, leftSamples[(size_t) k], rightSamples[(size_t) k]);
            lowPass200 += (x - lowPass200) * a200;
            lowPass2k += (x - lowPass2k) * a2k;

            // The two low-pass outputs split x so that the three bands add up to it again: with
            // 0.1 and 0.3 in the filters and x = 0.35 the bands are 0.1, 0.2 and 0.05.
            const float lowValue = lowPass200;
            const float midValue = lowPass2k - lowPass200;
            const float highValue = x - lowPass2k;

            const float v = focusMode == FocusBand::low ? lowValue
                          : focusMode == FocusBand::mid ? midValue
                          : focusMode == FocusBand::high ? highValue
                                           : x;
            mn = std::min (mn, v);
            mx = std::max (mx, v);

            // The highest value an envelope reaches within the column becomes the column's level,
            // so a short hit is not averaged away.
            lo = std::max (lo, followEnvelope (attack, release, lowEnvelope, std::abs (lowValue)));
            mid = std::max (mid, followEnvelope (attack, release, midEnvelope, std::abs (midValue)));
            hi = std::max (hi, followEnvelope (attack, release, highEnvelope, std::abs (highValue)));
        }

        const auto colour = columnColour (settings, keepLow ? lo : 0.0f, keepMid ? mid : 0.0f, keepHigh ? hi : 0.0f);

        // A hold falls by a tenth per column unless the new level is higher: 0.8 becomes 0.72,
        // then 0.648. The holds take all three bands whatever the focus, unlike the colour above.
        peakHoldLow = std::max (peakHoldLow * 0.9f, lo);
        peakHoldMid = std::max (peakHoldMid * 0.9f, mid);
        peakHoldHigh = std::max (peakHoldHigh * 0.9f, hi);
        peakHistory[(size_t) writeColumn] = { peakHoldLow, peakHoldMid, peakHoldHigh };

        const ColumnLook look { scopeColumnSpan (mn, mx, mirror, centre, scale), colour.getARGB(),
                                peakHistory[(size_t) writeColumn] };
        // Counts the run of identical columns up to and including this one. Once the run without
        // the new columns already fills the image, scrolling on changes no pixel, and
        // repaintChanges leaves out the repaint. The look includes the peak levels because the
        // strip scrolls too.
        sameColumns = look == lastColumn ? sameColumns + 1 : 1;
        lastColumn = look;

        writeScopeColumn (pixels.getPixelPointer (writeColumn, 0), pixels.lineStride, imageHeight,
                          look.span, colour.getPixelARGB());

        // After the step writeColumn points at the oldest column, the next to be overwritten. The
        // drawing code relies on this to find the left edge.
        writeColumn = (writeColumn + 1) % imageWidth;
    }
    return plan.columns;
}

//==============================================================================
juce::Rectangle<int> ScopeComponent::getOpaqueArea() const noexcept
{
    // Both pictures must have the component's present size; after a resize and before the next
    // paint they do not, and claiming an opaque area then would leave unpainted pixels.
    if (backgroundBands.getWidth() == getWidth() && backgroundBands.getHeight() == getHeight()
         && backgroundCache.getWidth() == getWidth() && backgroundCache.getHeight() == getHeight())
        return backgroundBands.getOpaqueArea();
    return {};
}

void ScopeComponent::paint (juce::Graphics& g)
{
    const auto plot = getPlotArea();
    const bool showImage = scrolling && imageWidth >= 1 && scopeImage.isValid();

    // With the peak-history strip the image sits below it, so the grid follows the image.
    auto gridArea = plot.toFloat();
    const juce::Rectangle<int> imageArea (plot.getX(), ScopePlotArea::imageTop (plot.getY(), plot.getHeight(), peakHistoryOn),
                                          imageWidth, imageHeight);
    if (showImage && peakHistoryOn)
        gridArea = imageArea.toFloat();

    // Has to come first: it may replace backgroundBands, which both the composite and
    // drawBackground read below.
    updateBackground (g, gridArea);

    if (plot.isEmpty())
    {
        drawBackground (g);
        return;
    }

    // The waveform and the panel under it go to the screen as one opaque picture where the
    // background allows it (drawn 1:1); otherwise the image is blitted and the trace stroked.
    const int segments = sampleCount - 1;
    // After a resize the strip may still have the old width. The trace then goes through
    // drawTrace, which rebuilds the strip before use.
    const bool traceReady = ! scrolling && segments >= 1 && traceColourSegments == segments
                             && traceColourStrip.getWidth() == plot.getWidth();
    const auto composed = showImage ? imageArea : (traceReady ? plot : juce::Rectangle<int>());

    if (! composed.isEmpty() && composite.begin (backgroundBands, composed))
    {
        if (showImage)
        {
            composite.blendScrollingImage (scopeImage, writeColumn);
        }
        else
        {
            traceRows.resize ((size_t) sampleCount);
            // Rows count from the plot's top here, not from the component's. At a height of 200
            // the centre is 100 and the reach 92, so a sample of 1 lands on row 8 and -0.5 on row
            // 146.
            const float centre = (float) plot.getHeight() * 0.5f;
            const float amp = (float) plot.getHeight() * 0.46f;
            for (int i = 0; i < sampleCount; ++i)
                traceRows[(size_t) i] = centre - std::clamp (displaySamples[(size_t) i], -1.0f, 1.0f) * amp;
            composite.blendTrace (traceRows.data(), segments, traceColourStrip, traceHalfWidth);
        }

        {
            // The background is left out where the composed picture will cover it. The saved state
            // has to end before composite.draw, or the exclusion would clip away the picture as
            // well.
            juce::Graphics::ScopedSaveState state (g);
            g.excludeClipRegion (composed);
            drawBackground (g);
        }
        composite.draw (g);

        if (showImage)
            drawPeakHistoryStrip (g, plot);
        return;
    }

    drawBackground (g);

    if (showImage)
        drawScrollingImage (g, plot);
    else if (! scrolling)
        drawTrace (g, plot);
}

void ScopeComponent::drawTrace (juce::Graphics& g, juce::Rectangle<int> plot)
{
    const int segments = sampleCount - 1;
    if (segments < 1 || plot.getWidth() < 1)
        return;

    // Only a resize since the last frame leaves the strip at another width.
    if (traceColourSegments != segments || traceColourStrip.getWidth() != plot.getWidth())
        buildTraceColourStrip (plot.getWidth());

    // Still unequal after the rebuild means that no strip could be made, so there is nothing to
    // fill the stroke with.
    if (traceColourSegments != segments)
        return;

    const float left = (float) plot.getX();
    const float centre = (float) plot.getHeight() * 0.5f + (float) plot.getY();
    const float amp = (float) plot.getHeight() * 0.46f;
    const float xScale = (float) plot.getWidth() / (float) segments;

    auto pointAt = [&] (int i)
    {
        return juce::Point<float> ((float) i * xScale + left,
                                   centre - std::clamp (displaySamples[(size_t) i], -1.0f, 1.0f) * amp);
    };

    // The trace is stroked 1.5 px wide in chunks of joined segments, each filled from the
    // strip repeated down the plot. The renderer sizes a fill's edge table to the clip and
    // sorts every row's edges, so each chunk is clipped to its own bounds: a dense trace
    // then costs a few short rows per chunk instead of hundreds of crossings per row.
    const juce::PathStrokeType stroke (traceHalfWidth * 2.0f, juce::PathStrokeType::curved);

    for (int first = 0; first < segments; first += traceChunkSegments)
    {
        // Neighbouring chunks share a point, so the line has no gaps: 100 segments give points
        // 0..32, 32..64, 64..96 and 96..100.
        const int last = std::min (first + traceChunkSegments, segments);   // points first .. last

        tracePath.clear();
        auto p = pointAt (first);
        tracePath.startNewSubPath (p);
        float top = p.y, bottom = p.y;

        for (int i = first + 1; i <= last; ++i)
        {
            p = pointAt (i);
            tracePath.lineTo (p);
            top = std::min (top, p.y);
            bottom = std::max (bottom, p.y);
        }

        stroke.createStrokedPath (strokedTracePath, tracePath);

        // The margin of 3 px leaves room for the stroke's half width and its joins, which reach
        // beyond the points.
        const auto chunkArea = juce::Rectangle<float>::leftTopRightBottom (pointAt (first).x, top, p.x, bottom).expanded (3.0f);

        // Saved per chunk because a clip region can only be narrowed; without restoring it, the
        // second chunk would be clipped to the first one's bounds.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (chunkArea.getSmallestIntegerContainer());
        // Anchored at the plot's left edge so that strip column 0 falls on plot column 0. The
        // vertical anchor does not matter for a strip one pixel high.
        g.setTiledImageFill (traceColourStrip, plot.getX(), 0, 1.0f);
        g.fillPath (strokedTracePath);
    }
}

void ScopeComponent::drawScrollingImage (juce::Graphics& g, juce::Rectangle<int> plot)
{
    const int x = plot.getX();
    const float strip = ScopePlotArea::stripHeight (plot.getHeight(), peakHistoryOn);
    const int top = plot.getY() + (int) strip;

    // Images are drawn with the context's current opacity, which earlier drawing may have changed.
    g.setOpacity (1.0f);

    // The oldest columns, from the write column on, go to the left; the newest follow.
    g.drawImage (scopeImage, x, top, imageWidth - writeColumn, imageHeight,
                 writeColumn, 0, imageWidth - writeColumn, imageHeight);

    // With 600 columns and writeColumn at 150, columns 150..599 fill the first 450 pixels and
    // columns 0..149 the last 150. At writeColumn 0 the first call has drawn the whole image.
    if (writeColumn > 0)
        g.drawImage (scopeImage, x + imageWidth - writeColumn, top, writeColumn, imageHeight,
                     0, 0, writeColumn, imageHeight);

    drawPeakHistoryStrip (g, plot);
}

void ScopeComponent::drawPeakHistoryStrip (juce::Graphics& g, juce::Rectangle<int> plot)
{
    const int x = plot.getX();
    const float strip = ScopePlotArea::stripHeight (plot.getHeight(), peakHistoryOn);

    // The size test protects the wrapped index below, which runs over imageWidth entries.
    if (peakHistoryOn && peakHistory.size() == (size_t) imageWidth && plot.getWidth() > 0 && strip > 0.0f)
    {
        // Levels rise from one pixel above the strip's lower edge and use 92 % of its height: in a
        // strip 40 px high, a level of 0.5 lies 18.4 px above the base.
        const float base = (float) plot.getY() + strip - 1.0f;
        const float reach = strip * 0.92f;
        const juce::PathStrokeType stroke (1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

        for (int band = 0; band < 3; ++band)
        {
            stripPath.clear();

            for (int i = 0; i < imageWidth; ++i)
            {
                const auto& e = peakHistory[(size_t) ((writeColumn + i) % imageWidth)];
                const float v = band == 0 ? e.low : (band == 1 ? e.mid : e.high);
                const juce::Point<float> p ((float) (x + i), base - std::clamp (v, 0.0f, 1.0f) * reach);

                if (i == 0)
                    stripPath.startNewSubPath (p);
                else
                    stripPath.lineTo (p);
            }

            g.setColour (stripColours[band]);
            g.strokePath (stripPath, stroke);
        }
    }

    // The dividing line is drawn whether or not the history is on.
    g.setColour (Palette::surfaceRaised.withAlpha (0.6f));
    g.fillRect (x, juce::roundToInt ((float) plot.getY() + strip), plot.getWidth(), 1);
}

void ScopeComponent::updateBackground (juce::Graphics& g, juce::Rectangle<float> gridArea)
{
    // The cache is made in physical pixels, so it stays sharp on a scaled display: 500 x 300 at
    // scale 2 gives a 1000 x 600 image. The lower bound keeps the scale above zero.
    const float scale = std::max (g.getInternalContext().getPhysicalPixelScaleFactor(), 0.01f);
    BackgroundKey key;
    key.width = getWidth();
    key.height = getHeight();
    key.scale = scale;
    key.timeSpanMs = timeSpanMs;
    key.grid = gridArea;

    if (backgroundCache.isValid() && key == backgroundKey)
        return;

    backgroundCache = juce::Image (juce::Image::ARGB,
                                   std::max (juce::roundToInt ((float) key.width * scale), 1),
                                   std::max (juce::roundToInt ((float) key.height * scale), 1), true);
    {
        juce::Graphics cache (backgroundCache);
        // Lets the panel and grid be drawn in component coordinates whatever the cache's
        // resolution.
        cache.addTransform (juce::AffineTransform::scale (scale));
        drawPanelBackground (cache, getLocalBounds().toFloat());
        drawGrid (cache, gridArea);
    }
    backgroundKey = key;

    // Drawn 1:1, most of the panel is copied rather than blended.
    const bool oneToOne = backgroundCache.getWidth() == key.width && backgroundCache.getHeight() == key.height;
    // At any other size the bands are left empty, which sends drawBackground to its scaled branch.
    backgroundBands = oneToOne ? OpaqueBandImage (backgroundCache) : OpaqueBandImage();
}

void ScopeComponent::drawBackground (juce::Graphics& g) const
{
    if (backgroundBands.getWidth() == getWidth() && backgroundBands.getHeight() == getHeight()
         && backgroundCache.getWidth() == getWidth() && backgroundCache.getHeight() == getHeight())
        backgroundBands.draw (g, 0, 0);
    else if (backgroundCache.isValid())
        g.drawImageTransformed (backgroundCache, juce::AffineTransform::scale ((float) getWidth() / (float) backgroundCache.getWidth(),
                                                                               (float) getHeight() / (float) backgroundCache.getHeight()));
}

void ScopeComponent::drawGrid (juce::Graphics& g, juce::Rectangle<float> plot) const
{
    const float x0 = plot.getX(), y0 = plot.getY(), wp = plot.getWidth(), hp = plot.getHeight();
    g.setFont (makeFont (TextStyles::scaleLabel, 11.0f));

    static constexpr float levels[] = { 1.0f, 0.5f, 0.0f, -0.5f, -1.0f };

    for (const float v : levels)
    {
        // The factor 0.46 is the one used for the trace and the image columns, so a value and its
        // grid line meet. For a plot 200 high starting at y = 10, the 0.5 line lies at 110 - 46 =
        // 64.
        const float y = (hp * 0.5f + y0) - v * hp * 0.46f;

        if (wp > 0.0f)
        {
            g.setColour (juce::Colours::white.withAlpha (v == 0.0f ? 0.1f : 0.045f));
            g.fillRect (juce::Rectangle<float> (x0, (float) juce::roundToInt (y), wp, 1.0f));
        }

        if (v == 1.0f || v == 0.0f || v == -1.0f)
        {
            const juce::String text = v == 1.0f ? juce::String ("+1") : v == 0.0f ? juce::String ("0") : withMinusSign ("-1");
            g.setColour (Palette::textDim);
            g.drawText (text, juce::Rectangle<float> (x0 + wp + 2.0f, y - 7.0f, 28.0f, 14.0f), juce::Justification::centredRight, false);
        }
    }

    if (hp > 0.0f)
    {
        g.setColour (juce::Colours::white.withAlpha (0.045f));
        // Seven lines bound six equal parts, both edges included: a plot 600 wide gets one per 100
        // px.
        for (int i = 0; i <= 6; ++i)
        {
            const float x = (float) i * wp / 6.0f + x0;
            g.fillRect (juce::Rectangle<float> ((float) juce::roundToInt (x), y0, 1.0f, hp));
        }
    }

    // The labels are laid out with the context's current font, so the font set at the top must
    // still be in force here.
    const auto labels = ScopeTimeLabels::forPlot (plot, timeSpanMs, g.getCurrentFont());
    g.setColour (Palette::textDim);
    for (int i = 0; i < labels.count; ++i)
    {
        const auto& label = labels.labels[(size_t) i];
        g.drawText (label.text, label.box, label.justification, false);
    }
}
