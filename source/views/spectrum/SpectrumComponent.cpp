/*
 * Draws a live spectrum, or a spectrogram in its place, from the samples a processor captures.
 * updateFrame drives it: it settles the transform size, sample rate and glided ranges, analyses
 * the newest samples into smoothedDb, and asks for a repaint when the picture would differ from
 * the last one. paint then draws the spectrum from that stored state, reducing the bins to pixel
 * columns or bars. A raised levelsRevision tells the next paint to rebuild its paths. The bin
 * arrays, the window and the octave table must match fftLength, so setFftOrder renews them
 * together.
 */
#include "views/spectrum/SpectrumComponent.h"

#include "engine/ChoiceIndices.h"
#include "engine/KaveloAudioProcessor.h"
#include "look/Palette.h"
#include "look/panels/ColourMaps.h"
#include "look/panels/PanelPainters.h"
#include "look/text/FontShim.h"
#include "look/text/MakeFont.h"
#include "look/text/TextStyles.h"
#include "views/shared/PowerSpectrum.h"
#include "views/shared/SignalRules.h"
#include "views/spectrum/NoteNames.h"
#include "views/spectrum/SpectrumColumns.h"
#include "views/spectrum/SpectrumReadout.h"
#include "views/spectrogram/SpectrogramAxis.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Transform orders as powers of two: 9 gives 512 samples and 15 gives 32768. updateFrame adds
    // minOrder to the fftSize choice, so choice 0 is the shortest transform.
    constexpr int minOrder = 9;
    constexpr int maxOrder = 15;
    constexpr int maxLength = 1 << maxOrder;

    constexpr float pianoStripHeight = 17.0f;
    // 62 percent of the strip's height (0.62 x 17 = 10.54), so white shows below the black keys.
    constexpr float blackKeyHeight = 10.54f;

    juce::Colour alphaByte (juce::Colour c, int alpha)
    {
        // The cast selects the byte overload of withAlpha, where 255 is opaque; the float overload
        // takes 0 to 1 instead.
        return c.withAlpha ((juce::uint8) alpha);
    }

    // The curves are stroked with round joints and ends. (Mitered joints would stroke in
    // about half the time, at the price of sharper tips on steep peaks.)
    constexpr auto lineJoint = juce::PathStrokeType::curved;

    juce::PathStrokeType lineStroke (float width)
    {
        return { width, lineJoint, juce::PathStrokeType::rounded };
    }

    // Both end points share one y, so the colour varies with x alone. No colours are set yet: the
    // caller adds the stops.
    juce::ColourGradient horizontalGradient (juce::Rectangle<float> plot)
    {
        juce::ColourGradient g;
        g.point1 = { plot.getX(), plot.getY() };
        g.point2 = { plot.getRight(), plot.getY() };
        g.isRadial = false;
        return g;
    }

    void prepareGridLabels (const GridFrequencyTable& table, const juce::Font& font, juce::StringArray& texts,
                            std::vector<float>& boxWidths, std::vector<float>& xs,
                            std::vector<GridLabelPlacement>& placements)
    {
        // Texts and widths are appended and then read back by table index, so both lists must be
        // empty on entry and each label set is prepared once.
        for (int i = 0; i < table.count; ++i)
        {
            texts.add (frequencyGridLabel (table.frequencies[i]));
            boxWidths.push_back (gridLabelBoxWidth (FontShim::textWidth (font, texts[i])));
        }
        // Sized for the case that every frequency of the table is in view, so drawSpectrumGrid can
        // write its candidates without resizing.
        xs.resize ((size_t) table.count);
        placements.resize ((size_t) table.count);
    }
}

//==============================================================================
SpectrumComponent::SpectrumComponent (KaveloAudioProcessor& p)
    : processor (p)
{
    // The pointers are looked up once and then read each frame through read(), which gives 0 for
    // an identifier that has no parameter.
    auto& params = processor.parameters;
    fftSizeParam      = params.getRawParameterValue ("fftSize");
    tiltParam         = params.getRawParameterValue ("tilt");
    smoothParam       = params.getRawParameterValue ("specSmooth");
    rangeParam        = params.getRawParameterValue ("specRange");
    bandsParam        = params.getRawParameterValue ("specBands");
    freqColourParam   = params.getRawParameterValue ("specFreqColor");
    historyParam      = params.getRawParameterValue ("specHistory");
    pianoParam        = params.getRawParameterValue ("specPiano");
    spectrogramParam  = params.getRawParameterValue ("spectrogram");
    channelModeParam  = params.getRawParameterValue ("channelMode");
    focusParam        = params.getRawParameterValue ("focus");
    staticColourParam = params.getRawParameterValue ("staticColor");
    sgScaleParam      = params.getRawParameterValue ("sgScale");
    sgColourParam     = params.getRawParameterValue ("sgColour");
    sgFloorParam      = params.getRawParameterValue ("sgFloor");
    sgBiasParam       = params.getRawParameterValue ("sgBias");
    sgFreezeParam     = params.getRawParameterValue ("sgFreeze");

    // Room for the largest transform, so that a size change only moves the ends.
    leftSamples.reserve (maxLength);
    rightSamples.reserve (maxLength);
    fftBuffer.reserve (maxLength);
    smoothedDb.reserve (maxLength / 2);
    historyDb.reserve (maxLength / 2);
    binOctaves.reserve (maxLength / 2);
    shownLevels.reserve (maxLength / 2);
    shownHistory.reserve (maxLength / 2);

    scaleFont = makeFont (TextStyles::scaleLabel, 11.0f);
    axisFont = makeFont (TextStyles::axisLabel);
    titleFont = makeFont (TextStyles::panelTitle);
    readoutFont = makeFont (TextStyles::readout);
    pianoKeyFont = FontShim::defaultFont (8.5f, true);
    pianoLabelFont = FontShim::defaultFont (10.0f, true);

    // The widths are measured with scaleFont, so the fonts have to be made before the labels.
    prepareGridLabels (majorGridFrequencies(), scaleFont, majorLabels.texts, majorLabels.boxWidths,
                       majorLabels.xs, majorLabels.placements);
    prepareGridLabels (minorGridFrequencies(), scaleFont, minorLabels.texts, minorLabels.boxWidths,
                       minorLabels.xs, minorLabels.placements);
    // Twelve texts from 0 down to -132 in steps of 12, so the text of a level sits at index -level
    // / 12; drawSpectrumGrid relies on that.
    for (int level = 0; level >= -132; level -= 12)
        dbLabels.add (dbGridLabel (level));
    unitBoxWidth = gridLabelBoxWidth (FontShim::textWidth (axisFont, "Hz"));

    // The rate may not be known yet; zero, negative or non-finite values fall back to 48000. It
    // must be settled before setFftOrder, which computes the octaves of the bins from it.
    const double rate = processor.analysisSampleRate.load (std::memory_order_relaxed);
    sampleRate = rate > 0.0 && std::isfinite (rate) ? rate : 48000.0;

    setFftOrder (13);
    prepareSpectrogram();
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    setOpaque (false);
}

SpectrumComponent::~SpectrumComponent() = default;

float SpectrumComponent::read (const std::atomic<float>* parameter) const noexcept
{
    // Relaxed order is enough because each value is used by itself and guards no other data.
    return parameter != nullptr ? parameter->load (std::memory_order_relaxed) : 0.0f;
}

//==============================================================================
void SpectrumComponent::setFftOrder (int order)
{
    // Everything that depends on the transform length is renewed here in one go. Order 13, for
    // example, gives 8192 samples and 4096 bins, 5.86 Hz apart at 48000 Hz. The bin at half the
    // sample rate is not kept, hence fftLength / 2 rather than one more.
    fftOrder = juce::jlimit (minOrder, maxOrder, order);
    fftLength = 1 << fftOrder;
    binCount = fftLength / 2;

    transform = std::make_unique<PowerSpectrum> (fftOrder);
    // The last argument normalises the window, so that its taper does not lower the measured
    // levels.
    window = std::make_unique<juce::dsp::WindowingFunction<float>> ((size_t) fftLength,
                                                                   juce::dsp::WindowingFunction<float>::hann, true);

    leftSamples.assign ((size_t) fftLength, 0.0f);
    rightSamples.assign ((size_t) fftLength, 0.0f);
    fftBuffer.assign ((size_t) fftLength, 0.0f);
    // Old levels belong to bins of another width and can't be carried over, so both curves restart
    // from the floor. Clearing historyWasOn makes the next history step pass true as its last
    // argument, just as when the history has been switched on.
    smoothedDb.assign ((size_t) binCount, spectrumFloorDb);
    historyDb.assign ((size_t) binCount, spectrumFloorDb);
    historyWasOn = false;
    // The cached paths were built from the old bins; the new revision makes the next paint discard
    // them.
    ++levelsRevision;

    refreshBinOctaves();
}

void SpectrumComponent::refreshBinOctaves()
{
    // The table depends on the length and the rate alone, so frames that change neither skip one
    // logarithm per bin. The exact comparison of the rates is intended: octavesRate is a plain
    // copy of sampleRate.
    if (octavesLength == fftLength && octavesRate == sampleRate)
        return;
    binOctaves.resize ((size_t) binCount);
    fillBinOctaves (binOctaves.data(), binCount, fftLength, sampleRate);
    octavesLength = fftLength;
    octavesRate = sampleRate;
}

bool SpectrumComponent::isSpectrogramShown() const noexcept
{
    // The parameter counts only while the override follows it; any other override fixes the role
    // whatever the parameter says.
    if (viewOverride == SpectrumRole::followParameter)
        return read (spectrogramParam) > 0.5f;
    return viewOverride == SpectrumRole::spectrogram;
}

float SpectrumComponent::levelAtFrequency (float hz) const noexcept
{
    // Gives the stored level without the tilt. nearestBin stays within 1 .. binCount - 1, so the
    // index is valid for any frequency, NaN included.
    return smoothedDb[(size_t) nearestBin (hz, fftLength, sampleRate, binCount)];
}

//==============================================================================
void SpectrumComponent::updateFrame()
{
    // The limit keeps an odd parameter value inside the supported orders: choice 4 gives order 13,
    // choice 9 is held at 6 and gives order 15.
    const int order = juce::jlimit (0, maxOrder - minOrder, (int) read (fftSizeParam)) + minOrder;
    if (order != fftOrder)
        setFftOrder (order);

    // Stepped once per frame, before anything below uses the ranges. Painting reads the glided
    // values rather than the parameters, so repeated paints within one frame show the same range
    // and tilt.
    glides.step (read (tiltParam), read (rangeParam), (int) read (focusParam));

    const int channelMode = (int) read (channelModeParam);
    const bool spectrogramRole = isSpectrogramShown();
    pianoVisible = ! compact && read (pianoParam) > 0.5f;

    // An unusable rate leaves the last good one in place, since later code divides by it.
    const double rate = processor.analysisSampleRate.load (std::memory_order_relaxed);
    if (rate > 0.0 && std::isfinite (rate))
        sampleRate = rate;
    // Comes after both the length and the rate are settled; setFftOrder may already have refreshed
    // the table, but with the rate of the frame before.
    refreshBinOctaves();

    // Both roles follow the reference choice and its offset.
    reference.followParameters();
    updateReferenceOffset();

    // Each role leaves the other's state standing still.
    bool columnWritten = false;
    // Only analyseSpectrum sets this flag. Without the reset, a value from an earlier spectrum
    // frame would stay on while the spectrogram is shown.
    levelsStood = false;
    if (spectrogramRole)
        columnWritten = updateSpectrogram (channelMode);
    else
        analyseSpectrum (channelMode);

    // A frame that leaves the picture as it was (silence once the levels have settled, a
    // frozen spectrogram) paints nothing.
    const bool changed = pictureChanged (spectrogramRole, columnWritten);
    if (changed)
    {
        ++frameRepaints;
        repaint();
    }
    // Counts silent spectrum frames in a row that changed nothing, up to 2, which is where
    // analyseSpectrum begins to skip its work. Sound, a change of role or any repaint, even one
    // for a moved hover line, starts the count again at 0.
    quietFrames = ! spectrogramRole && lastFrameSilent && ! changed ? std::min (quietFrames + 1, 2) : 0;
}

// This comparison decides whether a frame is repainted, so a field added to Shown has to be
// compared here too; otherwise a change of that field alone would leave the old picture on screen.
bool SpectrumComponent::Shown::operator== (const Shown& o) const noexcept
{
    return spectrogramRole == o.spectrogramRole && compact == o.compact && spectral == o.spectral
        && history == o.history && piano == o.piano && bands == o.bands && fftLength == o.fftLength
        && spectrogramScale == o.spectrogramScale && referenceRevision == o.referenceRevision
        && referenceChoice == o.referenceChoice && lowHz == o.lowHz && highHz == o.highHz && floorDb == o.floorDb
        && tiltDbPerOct == o.tiltDbPerOct && hoverX == o.hoverX && referenceDb == o.referenceDb
        && referenceActive == o.referenceActive && referenceValid == o.referenceValid
        && referenceLoudness == o.referenceLoudness && referenceDifference == o.referenceDifference
        && sampleRate == o.sampleRate && timeLabelSteps == o.timeLabelSteps && flatColour == o.flatColour;
}

// Gathers what the picture depends on and compares it with the snapshot of the last repainted
// frame. The cheap fields are compared first and the level arrays last, and the snapshot is
// renewed only when true is returned.
bool SpectrumComponent::pictureChanged (bool spectrogramRole, bool columnWritten)
{
    Shown now;
    now.spectrogramRole = spectrogramRole;
    now.compact = compact;
    // The same test as in paint: the static colour wins over the frequency colours. The two have
    // to stay alike, or a colour switch could go unnoticed here.
    now.spectral = read (staticColourParam) <= 0.5f && read (freqColourParam) > 0.5f;
    now.history = historyOn;
    now.piano = pianoVisible;
    now.bands = (int) read (bandsParam);
    now.fftLength = fftLength;
    now.spectrogramScale = spectrogramScale;
    now.referenceRevision = reference.curve().revision;
    now.referenceChoice = reference.choice();
    now.lowHz = glides.lowHz;
    now.highHz = glides.highHz;
    now.floorDb = glides.floorDb;
    now.tiltDbPerOct = glides.tiltDbPerOct;
    now.hoverX = hoverX;
    now.referenceDb = reference.offset().db;
    now.referenceActive = reference.curve().active;
    now.referenceValid = reference.offset().valid;
    now.referenceLoudness = reference.offset().isLoudness;
    now.referenceDifference = reference.differenceShown();
    now.sampleRate = sampleRate;
    // Neutral values stand in for the offset, so that its movement alone does not repaint a
    // picture that does not show it.
    if (! now.referenceActive)
    {
        // No reference curve is drawn: its offset moves with the loudness all the same.
        now.referenceDb = 0.0f;
        now.referenceValid = now.referenceLoudness = false;
    }

    // The state gathered above is replaced as a whole, so tilt, bands, piano strip and hover
    // position do not cause repaints while the spectrogram is shown.
    if (spectrogramRole)
    {
        // The spectrogram shows its picture, its frequency axis and its time labels only.
        now = Shown { true, compact, false, false, false, 0, 0, spectrogramScale, -1, -1, glides.lowHz, glides.highHz };

        // The time labels: the span of the picture and its half.
        const double span = (double) spectrogramAreaFor (getWidth(), getHeight()).getWidth() * columnInterval.seconds;
        // Packs both label steps into one number, the full span's step in the upper part: steps 3
        // and 1 give 3 x 65536 + 1 = 196609. The picture is repainted for the labels when a step
        // changes, not for each small change of the span.
        now.timeLabelSteps = spectrogramTimeLabelStep (span) * 65536 + spectrogramTimeLabelStep (span / 2.0);
    }
    // Set after the replacement above, so that a new flat colour counts in both roles.
    now.flatColour = Palette::flat().getARGB();

    const auto sameAs = [] (const std::vector<float>& kept, const float* levels, int count)
    {
        // The sizes are compared first, which keeps std::equal inside both arrays after a change
        // of transform length. Values are compared exactly, so even the smallest movement counts
        // as a change.
        return (int) kept.size() == count && std::equal (kept.begin(), kept.end(), levels);
    };

    // columnWritten stands for new spectrogram content. In the spectrum role the arrays are
    // compared in full unless the analysis was skipped, in which case they can't have moved.
    bool changed = ! shownOnce || ! (now == shown) || columnWritten;
    if (! spectrogramRole && ! levelsStood)
        changed = changed || ! sameAs (shownLevels, smoothedDb.data(), binCount)
                          || (historyOn && ! sameAs (shownHistory, historyDb.data(), binCount));
    if (! changed)
        return false;

    // An unchanged frame needs no new snapshot, because the old one already equals it.
    shown = now;
    shownOnce = true;
    if (! spectrogramRole)
    {
        // The spectrogram role leaves these copies out of date, which does no harm: on the way
        // back spectrogramRole differs, and that repaint renews them.
        shownLevels.assign (smoothedDb.data(), smoothedDb.data() + binCount);
        if (historyOn)
            shownHistory.assign (historyDb.data(), historyDb.data() + binCount);
    }
    return true;
}

// One analysis step: mix the newest samples to one channel, window and transform them, then move
// smoothedDb and the history towards the result. Silence takes a shorter way through, and once it
// has settled it takes none.
void SpectrumComponent::analyseSpectrum (int channelMode)
{
    const auto coefficients = smoothingCoefficients (read (smoothParam));
    const bool history = read (historyParam) > 0.5f;

    // A ring whose newest samples are known to be silent is not read.
    float* data = fftBuffer.data();
    // The whole transform length must be silent: at order 13 that is 8192 samples. One sound
    // sample still inside the window calls for a real transform.
    bool silent = processor.captureRing.getSilentSamples() >= (uint32_t) fftLength;
    if (! silent)
    {
        processor.captureRing.readLatest (leftSamples.data(), rightSamples.data(), fftLength, 0);
        // Silence is judged again on the mixed signal, so two channels that cancel in the chosen
        // mode count as silent although neither channel is.
        silent = true;
        for (int i = 0; i < fftLength; ++i)
        {
            data[i] = mixForChannelMode (channelMode, leftSamples[(size_t) i], rightSamples[(size_t) i]);
            silent = silent && data[i] == 0.0f;
        }
    }

    // Silence that has already brought the levels and the history to where it holds them
    // (two frames of it that changed nothing) changes nothing more: the step is left out.
    const bool sameStep = silent && quietStep.history == history && quietStep.attack == coefficients.attack
                          && quietStep.release == coefficients.release;
    lastFrameSilent = silent;
    // Stored after the comparison above, so that each frame is compared with the settings of the
    // one before. A changed smoothing time or history switch means the levels may move again, even
    // in silence.
    quietStep = { history, coefficients.attack, coefficients.release };
    // With levels at rest, the first two silent frames are still computed and found unchanged; the
    // third is the first to stop here.
    levelsStood = sameStep && quietFrames >= 2;
    // Returning before levelsRevision is raised keeps the paths and outlines of the curves valid.
    if (levelsStood)
        return;

    // |X[k]|^2 goes to index k (the levels come from it without a square root per bin).
    // Silence transforms to zeros: the window and the transform are left out for it.
    if (silent)
    {
        // Needed even though the input is silent: when the ring was not read, the buffer still
        // holds the result of an earlier transform.
        std::fill (data, data + fftLength, 0.0f);
    }
    else
    {
        window->multiplyWithWindowingTable (data, (size_t) fftLength);
        transform->perform (data, data);
    }

    // New sound or new settings make earlier quiet frames worthless as proof that the levels have
    // settled.
    if (! sameStep)
        quietFrames = 0;
    // Raised for each computed step, whether or not a level moves; both curves compare it before
    // they reuse a path.
    ++levelsRevision;

    smoothLevels (data, smoothedDb.data(), binCount, fftLength, coefficients);

    historyOn = history;
    // The last argument is true on the first step after the history was off, because historyDb
    // stood still meanwhile and no longer fits the levels.
    if (historyOn)
        updateHistory (smoothedDb.data(), historyDb.data(), binCount, ! historyWasOn);
    historyWasOn = historyOn;
}

//==============================================================================
void SpectrumComponent::mouseMove (const juce::MouseEvent& event)
{
    // Only the position is stored. The next updateFrame finds it different from the snapshot and
    // repaints, so many mouse moves within a frame cost one paint.
    hoverX = event.position.x;
}

void SpectrumComponent::mouseExit (const juce::MouseEvent&)
{
    // Any negative value means that there is no hover; paint tests for hoverX >= 0.
    hoverX = -1.0f;
}

void SpectrumComponent::mouseDown (const juce::MouseEvent& event)
{
    // The area is the one the last paint recorded. It is empty in the compact view and while the
    // spectrogram is shown, so a click there changes nothing.
    if (! pianoToggleArea.contains (event.position))
        return;
    // Flips the parameter through the host rather than the strip itself; pianoVisible follows at
    // the next updateFrame.
    if (auto* parameter = processor.parameters.getParameter ("specPiano"))
        parameter->setValueNotifyingHost (read (pianoParam) > 0.5f ? 0.0f : 1.0f);
}

//==============================================================================
SpectrumMapping SpectrumComponent::currentMapping() const noexcept
{
    // The plot area comes from the current size and the ranges from the glides, so a mapping is
    // good for one paint and should not be kept.
    SpectrumMapping m;
    m.area = SpectrumMapping::plotAreaFor ((float) getWidth(), (float) getHeight());
    m.lowHz = glides.lowHz;
    m.highHz = glides.highHz;
    m.floorDb = glides.floorDb;
    return m;
}

void SpectrumComponent::resized()
{
    const auto plot = SpectrumMapping::plotAreaFor ((float) getWidth(), (float) getHeight());
    const auto count = (size_t) columnCountFor (plot.getWidth());
    // Sized here so that painting at this width need not allocate; buildColumnPath still checks
    // the sizes itself.
    columns.resize (count);
    historyColumns.resize (count);
    linePoints.resize (count);
    for (auto* path : { &linePath, &fillPath, &historyPath })
    {
        path->clear();
        // A path stores three numbers per line element, its marker, x and y. The 4 extra elements
        // leave room for the fill's two bottom corners and its closing: 800 columns reserve 3 x
        // 804 = 2412.
        path->preallocateSpace (3 * ((int) count + 4));
    }
    // The paths are empty now. With the old sources kept, the next paint could take an empty path
    // for a current one and draw nothing.
    lineSource = historySource = {};
}

// The key of a built curve: two equal sources must give the same path. A new input to
// buildColumnPath belongs in here as well, or the curve would go stale when that input changes.
bool SpectrumComponent::CurveSource::operator== (const CurveSource& o) const noexcept
{
    return revision == o.revision && area == o.area && lowHz == o.lowHz && highHz == o.highHz && floorDb == o.floorDb
        && tiltDbPerOct == o.tiltDbPerOct && fftLength == o.fftLength && sampleRate == o.sampleRate;
}

SpectrumComponent::CurveSource SpectrumComponent::curveSourceFor (const SpectrumMapping& m) const noexcept
{
    return { levelsRevision, m.area, m.lowHz, m.highHz, m.floorDb, glides.tiltDbPerOct, fftLength, sampleRate };
}

juce::Rectangle<int> SpectrumComponent::getOpaqueArea() const noexcept
{
    // The bands describe the background image of the last paint. After a resize, or at a scale
    // other than 1, they don't match the component's pixels, and no area may be claimed as opaque.
    if (backgroundScale == 1.0f && backgroundBands.getWidth() == getWidth() && backgroundBands.getHeight() == getHeight())
        return backgroundBands.getOpaqueArea();
    return {};
}

void SpectrumComponent::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    if (isSpectrogramShown())
    {
        // Without this, a click on the spectrogram would still hit the hidden piano button.
        pianoToggleArea = {};
        paintSpectrogram (g, bounds);   // with the background where its picture leaves it showing
        return;
    }

    drawBackground (g, bounds);

    // One mapping serves all layers, so grid, curve, keys and readout agree. The layers go from
    // back to front, with the hover readout over the curves and the piano strip.
    const auto m = currentMapping();
    drawSpectrumGrid (g, m);

    const int bands = (int) read (bandsParam);
    const bool spectral = read (staticColourParam) <= 0.5f && read (freqColourParam) > 0.5f;
    if (bands > 0)
        drawSpectrumBars (g, m, spectral, bands);
    else
        drawSpectrumLine (g, m, spectral);

    if (historyOn)
        drawHistoryLine (g, m);
    if (pianoVisible)
        drawPianoStrip (g, m);
    if (reference.curve().active)
        drawReferenceCurve (g, m);
    if (hoverX >= 0.0f)
        drawHoverReadout (g, m);

    // The button's area follows what is drawn, which keeps mouseDown in step with the picture.
    if (compact)
        pianoToggleArea = {};
    else
        drawPianoToggle (g, bounds);
}

//==============================================================================
void SpectrumComponent::drawSpectrumGrid (juce::Graphics& g, const SpectrumMapping& m)
{
    const auto& a = m.area;
    const auto table = gridFrequenciesFor (m.lowHz, m.highHz);
    // Texts and widths are indexed like the frequencies of their table, so the label set has to be
    // the one prepared from the table chosen here.
    auto& labels = table.frequencies == majorGridFrequencies().frequencies ? majorLabels : minorLabels;

    // Lines, and the candidates for labels.
    int candidates = 0;
    // Holds the table index of each candidate. This array and the widths below take 32 entries, so
    // a longer grid table would need both enlarged.
    int candidateIndex[32] {};
    for (int i = 0; i < table.count; ++i)
    {
        const float f = table.frequencies[i];
        if (! gridFrequencyVisible (f, m.lowHz, m.highHz))
            continue;
        const float x = m.frequencyToX (f);
        g.setColour (alphaByte (juce::Colours::white, isDecadeGridFrequency (f) ? 23 : 11));
        // Rounding to a whole coordinate keeps the one-unit line from being spread over two pixel
        // columns at scale 1.
        g.fillRect ((float) juce::roundToInt (x), a.getY(), 1.0f, a.getHeight());

        // Positions are packed by candidate number, not by table index: if the first visible
        // frequency is entry 3, its x goes to xs[0] and candidateIndex[0] holds 3.
        labels.xs[(size_t) candidates] = x;
        candidateIndex[candidates++] = i;
    }

    float widths[32] {};
    for (int c = 0; c < candidates; ++c)
        widths[c] = labels.boxWidths[(size_t) candidateIndex[c]];
    // The unit's width is passed along because "Hz" is drawn at the right end of this same row of
    // labels.
    placeFrequencyLabels (labels.xs.data(), widths, candidates, a.getX(), a.getWidth(), unitBoxWidth,
                          labels.placements.data());

    g.setFont (scaleFont);
    for (int c = 0; c < candidates; ++c)
    {
        const auto& p = labels.placements[(size_t) c];
        if (! p.drawn)
            continue;
        const int i = candidateIndex[c];
        g.setColour (isDecadeGridFrequency (table.frequencies[i]) ? Palette::text : Palette::textDim);
        g.drawText (labels.texts[i], juce::Rectangle<float> (p.left(), a.getBottom() + 4.0f, p.width, 14.0f),
                    juce::Justification::centred, false);
    }

    // Level lines.
    const int step = dbGridStep (m.floorDb);
    const int lines = dbGridLineCount (m.floorDb);
    for (int i = 0; i < lines; ++i)
    {
        const int level = -i * step;
        const float y = m.dbToY ((float) level);
        g.setColour (alphaByte (juce::Colours::white, 11));
        g.fillRect (a.getX(), (float) juce::roundToInt (y), a.getWidth(), 1.0f);

        const int labelIndex = -level / 12;
        g.setColour (Palette::textDim);
        g.drawText (labelIndex < dbLabels.size() ? dbLabels[labelIndex] : dbGridLabel (level),
                    juce::Rectangle<float> (a.getX() - 38.0f, y - 7.0f, 32.0f, 14.0f),
                    juce::Justification::centredRight, false);
    }

    g.setColour (Palette::textDim);
    g.setFont (axisFont);
    g.drawText ("Hz", juce::Rectangle<float> (a.getRight() - unitBoxWidth, a.getBottom() + 4.0f, unitBoxWidth, 14.0f),
                juce::Justification::centredRight, false);
    g.setFont (titleFont);
    g.drawText ("dBFS", juce::Rectangle<float> (a.getRight() - 60.0f, a.getY() + 2.0f, 56.0f, 14.0f),
                juce::Justification::centredRight, false);
}

// Turns bin levels into a path with at most one point per pixel column; the spectrum line and the
// history share it. linePoints is working storage for both, so its points last only until the next
// call. Returns false, with the paths left empty, when no column reaches the drawing limit.
bool SpectrumComponent::buildColumnPath (const std::vector<float>& levels, std::vector<float>& columnValues,
                                         const SpectrumMapping& m, juce::Path& line, juce::Path* fill)
{
    const int count = columnCountFor (m.area.getWidth());
    if ((int) columnValues.size() != count)
        columnValues.resize ((size_t) count);
    if ((int) linePoints.size() < count)
        linePoints.resize ((size_t) count);

    BinLevels bins;
    bins.levelsDb = levels.data();
    bins.octaves = binOctaves.data();
    bins.binCount = binCount;
    bins.fftLength = fftLength;
    bins.sampleRate = sampleRate;
    bins.tiltDbPerOct = glides.tiltDbPerOct;

    // emptyColumnDb lies below undrawnColumnDb, so columns without a bin are gaps to the smoothing
    // and to the loop below. They are common at the low end, where neighbouring bins can lie
    // several columns apart. The radius grows with the plot: 880 columns give 8.
    float* values = columnValues.data();
    aggregateColumns (bins, m, values, count);
    peakKeepingSmooth (values, count, undrawnColumnDb, columnSmoothingRadius (count), smoothScratch);

    // The drawn columns; the others are left out and their neighbours joined straight.
    juce::Point<float>* points = linePoints.data();
    int pointCount = 0;
    for (int c = 0; c < count; ++c)
        if (values[c] >= undrawnColumnDb)
            points[pointCount++] = { m.area.getX() + (float) c, m.dbToY (values[c]) };

    line.clear();
    if (fill != nullptr)
        fill->clear();

    const bool started = pointCount > 0;
    for (int i = 0; i < pointCount; ++i)
    {
        if (i == 0)
        {
            line.startNewSubPath (points[0]);
            if (fill != nullptr)
                fill->startNewSubPath (points[0]);
        }
        else
        {
            line.lineTo (points[i]);
            if (fill != nullptr)
                fill->lineTo (points[i]);
        }
    }

    if (started && fill != nullptr)
    {
        // The outline goes to the bottom right corner, then the bottom left, and closes up to the
        // first point. The last point lies short of the plot's right edge, so that side runs at a
        // slight slant.
        fill->lineTo (m.area.getRight(), m.area.getBottom());
        fill->lineTo (m.area.getX(), m.area.getBottom());
        fill->closeSubPath();
    }
    return started;
}

void SpectrumComponent::prepareGradients (juce::Rectangle<float> plot, float scale)
{
    // The gradients use plot coordinates and the fill image has physical pixels, so a moved or
    // resized plot or another display scale renews them all.
    if (plot == gradientPlot && scale == gradientScale)
        return;
    gradientPlot = plot;
    gradientScale = scale;

    spectralLine = horizontalGradient (plot);
    spectralGlow = horizontalGradient (plot);
    for (float p : { 0.0f, 0.15f, 0.30f, 0.45f, 0.60f, 0.75f, 0.90f, 1.0f })
    {
        const auto colour = spectralColour (p, 1.0f);
        spectralLine.addColour (p, colour);
        spectralGlow.addColour (p, alphaByte (colour, 107));
    }
    // A default colour is transparent while the flat colour is given alpha 255, so the two can't
    // be equal and drawSpectrumLine rebuilds its gradient for the new plot.
    flatFillColour = {};

    // The fill: the colours at 0.55 with the shade from transparent to 0xFF040507 over them.
    spectralFillImage = {};
    // Measured in physical pixels and rounded up, so that a fractional edge is still covered: a
    // width of 801 at scale 1.5 gives 1202. An empty plot leaves the image invalid, and
    // drawSpectrumLine then skips the fill.
    const int w = (int) std::ceil (plot.getWidth() * scale);
    const int h = (int) std::ceil (plot.getHeight() * scale);
    if (w < 1 || h < 1)
        return;

    auto colours = horizontalGradient (plot);
    for (int i = 0; i <= 10; ++i)
        colours.addColour (i / 10.0, spectralColour ((float) i / 10.0f, 0.55f));
    const juce::ColourGradient shade (juce::Colour (0x00040507u), plot.getX(), plot.getY(),
                                      juce::Colour (0xFF040507u), plot.getX(), plot.getBottom(), false);

    spectralFillImage = juce::Image (juce::Image::ARGB, w, h, true);
    juce::Graphics fill (spectralFillImage);
    // Moves the plot's corner to the image origin first and scales afterwards, so both gradients
    // can be given in plot coordinates.
    fill.addTransform (juce::AffineTransform::translation (-plot.getX(), -plot.getY()).scaled (scale));
    fill.setGradientFill (colours);
    fill.fillRect (plot);
    // The order matters: over the colours the shade leaves the top edge at their own 0.55 cover
    // and darkens downwards until it hides them at the bottom.
    fill.setGradientFill (shade);
    fill.fillRect (plot);
}

void SpectrumComponent::drawBackground (juce::Graphics& g, juce::Rectangle<float> bounds)
{
    // The panel is rendered once per size and scale and then copied at each paint; the image is
    // kept in physical pixels so that it stays sharp on scaled displays.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const int w = (int) std::ceil (bounds.getWidth() * scale);
    const int h = (int) std::ceil (bounds.getHeight() * scale);
    if (w < 1 || h < 1)
        return;

    if (backgroundImage.getWidth() != w || backgroundImage.getHeight() != h || backgroundScale != scale)
    {
        backgroundImage = juce::Image (juce::Image::ARGB, w, h, true);
        backgroundScale = scale;
        {
            juce::Graphics panel (backgroundImage);
            panel.addTransform (juce::AffineTransform::scale (scale));
            drawPanelBackground (panel, bounds.withZeroOrigin());
        }

        // Drawn 1:1, most of the panel is copied rather than blended.
        backgroundBands = scale == 1.0f ? OpaqueBandImage (backgroundImage) : OpaqueBandImage();
    }

    const auto origin = bounds.getPosition().toInt();
    // The bands are copied pixel by pixel, which fits only at scale 1 and at a whole-pixel
    // position. In the other cases the image is drawn through a transform that undoes its scale.
    if (scale == 1.0f && backgroundBands.getWidth() == w && bounds.getPosition() == origin.toFloat())
        backgroundBands.draw (g, origin.x, origin.y);
    else
        g.drawImageTransformed (backgroundImage, juce::AffineTransform::scale (1.0f / scale)
                                                     .translated (bounds.getX(), bounds.getY()));
}

void SpectrumComponent::drawSpectrumLine (juce::Graphics& g, const SpectrumMapping& m, bool spectral)
{
    // A paint that leaves the levels as they were (a hover readout, an expose) keeps the
    // curve's path and its outlines.
    const auto source = curveSourceFor (m);
    // Both outlines are told of the new path, since they would otherwise go on drawing the stroke
    // of the old one.
    if (! (source == lineSource))
    {
        lineBuilt = buildColumnPath (smoothedDb, columns, m, linePath, &fillPath);
        lineSource = source;
        glowOutline.curveChanged();
        lineOutline.curveChanged();
    }
    // Remembered from the build, so that a reused but empty curve also ends here.
    if (! lineBuilt)
        return;

    const auto& a = m.area;
    prepareGradients (a, g.getInternalContext().getPhysicalPixelScaleFactor());

    if (! spectral)
    {
        const auto flat = Palette::flat().withAlpha ((juce::uint8) 255);
        // The gradient runs from the plot's top to its bottom, not from the curve, so it is
        // independent of the levels and is rebuilt only for a new colour or plot.
        if (flat != flatFillColour)
        {
            flatFill = juce::ColourGradient (alphaByte (flat, 89), a.getX(), a.getY(),
                                             alphaByte (flat, 5), a.getX(), a.getBottom(), false);
            flatFillColour = flat;
        }
        g.setGradientFill (flatFill);
        g.fillPath (fillPath);
        g.setColour (flat);
        lineOutline.stroke (g, linePath, lineStroke (1.8f));
        return;
    }

    if (spectralFillImage.isValid())
    {
        // Drawn through the fill path as a clip: an image fill of the path would tile the
        // image, which costs a modulo per pixel.
        juce::Graphics::ScopedSaveState clip (g);
        // The saved state ends with this block and lifts the clip again; the glow and the line
        // reach outside the fill and would otherwise be cut along the curve.
        g.reduceClipRegion (fillPath);
        g.drawImageTransformed (spectralFillImage, juce::AffineTransform::scale (1.0f / gradientScale)
                                                        .translated (a.getX(), a.getY()));
    }

    // The wide translucent glow goes first, so that the narrow line lies on top of it.
    g.setGradientFill (spectralGlow);
    glowOutline.stroke (g, linePath, lineStroke (5.0f));
    g.setGradientFill (spectralLine);
    lineOutline.stroke (g, linePath, lineStroke (1.8f));
}

void SpectrumComponent::drawSpectrumBars (juce::Graphics& g, const SpectrumMapping& m, bool spectral, int bands)
{
    const auto& a = m.area;
    // The limit bounds the work per paint and rules out a division by zero bars in the loop.
    const int count = juce::jlimit (1, 1024, bands);
    const float ratio = m.highHz / m.lowHz;

    BinLevels bins;
    bins.levelsDb = smoothedDb.data();
    bins.octaves = binOctaves.data();
    bins.binCount = binCount;
    bins.fftLength = fftLength;
    bins.sampleRate = sampleRate;
    bins.tiltDbPerOct = glides.tiltDbPerOct;

    const auto flat = alphaByte (Palette::flat(), 230);
    if (! spectral)
        g.setColour (flat);

    for (int b = 0; b < count; ++b)
    {
        const float t0 = (float) b / (float) count;
        const float t1 = (float) (b + 1) / (float) count;
        // Bars span equal frequency ratios and so equal widths on the octave axis: 3 bars from 20
        // to 20000 Hz meet at 200 and 2000 Hz.
        const float f0 = m.lowHz * std::pow (ratio, t0);
        const float f1 = m.lowHz * std::pow (ratio, t1);

        // The bin range is rounded outwards, so a narrow low bar still finds a bin and neighbours
        // can share one at their edge: 100 to 110 Hz at 8192 samples and 48000 Hz takes bins 17 to
        // 19.
        const auto band = bandBins (f0, f1, fftLength, sampleRate, binCount);
        if (band.isEmpty())
            continue;
        const float level = bandLevel (bins, band);
        if (level < undrawnColumnDb)
            continue;

        const float x0 = a.getX() + a.getWidth() * t0;
        const float width = a.getWidth() * (t1 - t0);
        // Narrow bars get no gap, as it would take up much of their width. A bar slot of 10 is
        // drawn 9 wide, starting 0.5 in; the minimum of 1 below keeps very dense bars visible.
        const float gap = width > 3.0f ? 1.0f : 0.0f;
        const float top = m.dbToY (level);

        if (spectral)
            g.setColour (spectralColour ((t0 + t1) * 0.5f, 0.9f));
        g.fillRect (x0 + gap * 0.5f, top, juce::jmax (width - gap, 1.0f), a.getBottom() - top);
    }
}

void SpectrumComponent::drawHistoryLine (juce::Graphics& g, const SpectrumMapping& m)
{
    // The same key as for the line serves here, because levels and history are updated in the same
    // step under one revision. The source is kept apart since the history may be hidden while the
    // line is rebuilt.
    const auto source = curveSourceFor (m);
    if (! (source == historySource))
    {
        historyBuilt = buildColumnPath (historyDb, historyColumns, m, historyPath, nullptr);
        historySource = source;
        historyOutline.curveChanged();
    }
    if (! historyBuilt)
        return;
    g.setColour (juce::Colour (0x8CD8DDE5u));
    historyOutline.stroke (g, historyPath, lineStroke (1.1f));
}

void SpectrumComponent::drawPianoStrip (juce::Graphics& g, const SpectrumMapping& m)
{
    const auto& a = m.area;
    const float y0 = a.getBottom() - pianoStripHeight;

    g.setColour (juce::Colour (0xF0C2C6CFu));
    g.fillRect (a.getX(), y0, a.getWidth(), pianoStripHeight);
    g.setColour (Palette::line);
    g.fillRect (a.getX(), (float) (int) y0, a.getWidth(), 1.0f);

    const auto inRange = [&m] (float hz) { return hz >= m.lowHz && hz <= m.highHz; };

    g.setFont (pianoKeyFont);
    // Notes 12 to 132 are C0 to C10. A key is drawn when its centre frequency is in range, and it
    // spans half a semitone to either side.
    for (int n = 12; n <= 132; ++n)
    {
        if (! inRange (midiNoteFrequency ((float) n)))
            continue;
        const float x0 = m.noteToX ((float) n, -0.5f);
        const float kw = juce::jmax (m.noteToX ((float) n, 0.5f) - x0, 1.0f);

        if (isBlackKey (n))
        {
            g.setColour (juce::Colour (0xF20E1015u));
            g.fillRect (x0, y0, kw, blackKeyHeight);
        }
        else
        {
            // The strip's base already shows the white keys, so a white key adds just the dividing
            // line at its left edge.
            g.setColour (juce::Colour (0x99868A94u));
            g.fillRect ((float) (int) x0, y0, 1.0f, pianoStripHeight);
        }

        // Names the C keys only, and only when they are wide enough; the text box is wider than
        // the key because the name may run on over the next one.
        if (n % 12 == 0 && kw > 9.0f)
        {
            g.setColour (juce::Colour (0xFF23262Du));
            g.drawText ("C" + juce::String (n / 12 - 1), juce::Rectangle<float> (x0 + 1.0f, y0 + 8.0f, kw + 14.0f, 9.0f),
                        juce::Justification::centredLeft, true);
        }
    }

    if (hoverX < a.getX() || hoverX > a.getRight())
        return;

    const int n = nearestMidiNote (m.xToFrequency (hoverX));
    // The note nearest to a position at the plot's edge can itself lie outside the range, where no
    // key was drawn to highlight.
    if (! inRange (midiNoteFrequency ((float) n)))
        return;

    const float x0 = m.noteToX ((float) n, -0.5f);
    const float kw = juce::jmax (m.noteToX ((float) n, 0.5f) - x0, 1.0f);
    g.setColour (alphaByte (Palette::accent, 217));
    g.fillRect (x0, y0, kw, isBlackKey (n) ? blackKeyHeight : pianoStripHeight);

    // Centres the 36 wide label on the cursor and holds it inside the plot: 5 from the left edge
    // it would begin 13 outside, so it begins at the edge.
    float labelX = hoverX - 18.0f;
    if (labelX < a.getX())
        labelX = a.getX();
    else
        labelX = juce::jmin (labelX, a.getRight() - 36.0f);
    const juce::Rectangle<float> label (labelX, y0 - 17.0f, 36.0f, 15.0f);

    g.setColour (alphaByte (Palette::surface, 242));
    g.fillRoundedRectangle (label, 3.0f);
    g.setColour (Palette::line);
    g.drawRoundedRectangle (label, 3.0f, 1.0f);
    g.setColour (Palette::accent);
    g.setFont (pianoLabelFont);
    g.drawText (midiNoteName (n), label, juce::Justification::centred, false);
}

void SpectrumComponent::drawHoverReadout (juce::Graphics& g, const SpectrumMapping& m)
{
    const auto& a = m.area;
    if (hoverX < a.getX() || hoverX > a.getRight())
        return;

    const float f = m.xToFrequency (hoverX);
    const int bin = nearestBin (f, fftLength, sampleRate, binCount);
    // The tilt is taken at the cursor's own frequency, not at the bin's: at 2000 Hz, one octave
    // above 1 kHz, it adds the tilt once. The level has not passed through the column smoothing,
    // so the dot may lie off the drawn line.
    const float level = displayLevel (smoothedDb[(size_t) bin], std::log2 (f / 1000.0f), glides.tiltDbPerOct);

    g.setColour (alphaByte (Palette::textHi, 46));
    g.fillRect ((float) (int) hoverX, a.getY(), 1.0f, a.getHeight());

    // A level at or below the visible floor gets no dot, but its numbers are still shown.
    if (level > m.floorDb)
    {
        const float y = m.dbToY (level);
        const juce::Rectangle<float> dot (hoverX - 4.0f, y - 4.0f, 8.0f, 8.0f);
        drawShadow (g, dot, Palette::accent, 8);
        g.setColour (Palette::textHi);
        g.fillEllipse (dot);
    }

    const auto pieces = hoverReadoutPieces (f, level);
    std::array<float, std::tuple_size<decltype (pieces)>::value> widths {};
    // Measured with the font each piece is later drawn in; the box width and the positions below
    // both come from these numbers.
    for (size_t i = 0; i < pieces.size(); ++i)
        widths[i] = FontShim::textWidth (pieces[i].isUnit ? axisFont : readoutFont, pieces[i].text);

    const auto box = hoverReadoutBox (hoverX, a, hoverReadoutWidth (widths.data(), (int) widths.size()));
    boxPath.clear();
    boxPath.addRoundedRectangle (box, 7.0f);
    juce::DropShadow (alphaByte (juce::Colours::black, 128), 18, { 0, 6 }).drawForPath (g, boxPath);
    g.setColour (juce::Colour (0xF51B1E24u));
    g.fillPath (boxPath);
    g.setColour (Palette::accent);
    g.strokePath (boxPath, juce::PathStrokeType (1.0f));

    float x = box.getX() + 9.0f;
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        // Rounding up and adding 1 keeps the text from being cut: a width of 20.3 gets a box of
        // 22, and the next piece starts 26 further on.
        const float w = std::ceil (widths[i]) + 1.0f;
        g.setFont (pieces[i].isUnit ? axisFont : readoutFont);
        g.setColour (pieces[i].isUnit ? Palette::textDim : Palette::textHi);
        g.drawText (pieces[i].text, juce::Rectangle<float> (x, box.getY(), w, 24.0f),
                    juce::Justification::centredLeft, false);
        x += w + 4.0f;
    }
}

void SpectrumComponent::drawPianoToggle (juce::Graphics& g, juce::Rectangle<float> r)
{
    // Recorded while drawing because mouseDown tests clicks against it.
    pianoToggleArea = { r.getX() + 6.0f, r.getBottom() - 19.0f, 26.0f, 15.0f };
    const auto& area = pianoToggleArea;

    const auto fill = pianoVisible ? alphaByte (Palette::accent, 51) : Palette::surface.brighter (0.04f);
    const auto glyph = pianoVisible ? Palette::accent : Palette::textDim;

    g.setColour (fill);
    g.fillRoundedRectangle (area, 2.5f);
    g.setColour (alphaByte (glyph, 230));
    // The outline is 1 wide and centred on its path, so the half-unit inset keeps it inside the
    // button and on whole pixels.
    g.drawRoundedRectangle ({ area.getX() + 0.5f, area.getY() + 0.5f,
                              juce::jmax (0.0f, area.getWidth() - 1.0f), juce::jmax (0.0f, area.getHeight() - 1.0f) },
                            2.5f, 1.0f);

    g.setColour (glyph);
    const float barHeight = 0.55f * area.getHeight();
    // Two short bars from the top suggest black keys. Each is 2 wide, so subtracting 1 centres it
    // on a third of the width.
    g.fillRect (area.getX() + area.getWidth() * 0.33f - 1.0f, area.getY() + 2.0f, 2.0f, barHeight);
    g.fillRect (area.getX() + area.getWidth() * 0.66f - 1.0f, area.getY() + 2.0f, 2.0f, barHeight);
}
