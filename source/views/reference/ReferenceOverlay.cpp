/*
 * Draws the reference curve over the live spectrum, with a label and, on request, the difference
 * between the two. followParameters takes over the user's choices, updateOffset moves the level
 * offset that lines the reference up with the live signal, and draw uses both. A dropped file or a
 * capture replaces the curve outside the shape parameter, so that parameter is then set back to
 * its lowest value to keep the two in step. Per-column frequencies, levels and bins are cached
 * until the mapping, the spectrum's format or the curve's revision changes.
 */
#include "views/reference/ReferenceOverlay.h"

#include "engine/ChoiceIndices.h"
#include "engine/KaveloAudioProcessor.h"
#include "look/Palette.h"
#include "look/text/MakeFont.h"
#include "look/text/TextStyles.h"
#include "views/reference/ColumnStroke.h"
#include "views/spectrum/SpectrumColumns.h"

#include <cmath>
#include <limits>

namespace
{
    /** The difference line shows live minus reference over +-24 dB about the plot's centre. */
    constexpr float differenceSpanDb = 24.0f;

    // Each parameter is read on its own, so relaxed order is enough; the fallback covers an
    // identifier the processor does not have.
    float readParameter (const std::atomic<float>* parameter, float fallback) noexcept
    {
        return parameter != nullptr ? parameter->load (std::memory_order_relaxed) : fallback;
    }
}

// Comprises all that the cached columns are computed from; a new input to refreshColumns has to be
// added here, or stale columns stay in use. Tilt and offset are left out because draw adds them
// afterwards.
bool ReferenceOverlay::ColumnKey::operator== (const ColumnKey& other) const noexcept
{
    return area == other.area && lowHz == other.lowHz && highHz == other.highHz && fftLength == other.fftLength
        && binCount == other.binCount && revision == other.revision && sampleRate == other.sampleRate;
}

ReferenceOverlay::ReferenceOverlay (KaveloAudioProcessor& p)
    : processor (p)
{
    auto& params = processor.parameters;
    factoryParam = params.getRawParameterValue ("specRefFactory");
    differenceParam = params.getRawParameterValue ("specRefDiff");
    matchParam = params.getRawParameterValue ("specRefMatch");
    labelFont = makeFont (TextStyles::readout);
}

//==============================================================================
void ReferenceOverlay::followParameters()
{
    showDifference = readParameter (differenceParam, 0.0f) > 0.5f;
    loudnessMatch = readParameter (matchParam, 1.0f) > 0.5f;

    // Acting on changes alone matters here: without the early return a loaded or captured curve
    // would be cleared on the next call, as the choice is off while it is shown.
    const int c = (int) readParameter (factoryParam, 0.0f);
    if (c == referenceChoice)
        return;

    referenceChoice = c;
    if (c == ReferenceShape::off)
        reference.clear();
    else
        reference.setShape (c);
    // The offset was found for the previous curve and does not apply to the new one.
    referenceOffset.valid = false;
}

float ReferenceOverlay::liveLoudness() const noexcept
{
    const auto& meter = processor.loudnessMeter;
    return liveReferenceLoudness (meter.shortTermLufs.load(), meter.integratedLufs.load(), meter.gatedBlockCount.load());
}

void ReferenceOverlay::updateOffset (const LiveSpectrum& live, float floorDb)
{
    if (! reference.active)
    {
        referenceOffset.reset();
        return;
    }

    // Loudness matching needs both values; one at -100 or below counts as not measured, and the
    // spectra are fitted instead. With the live signal at -14 and the reference at -10 the target
    // is -4, which draws the reference 4 dB lower. The flag passed along records which way was
    // used, for the label.
    const float liveLufs = liveLoudness();
    if (loudnessMatch && reference.loudnessLufs > -100.0f && liveLufs > -100.0f)
        referenceOffset.moveTowards (liveLufs - reference.loudnessLufs, true);
    else
        referenceOffset.moveTowards (spectralFitOffset (reference.levelsDb.data(), live, floorDb, referenceOffset.db), false);
}

//==============================================================================
void ReferenceOverlay::afterNewCurve()
{
    if (auto* parameter = processor.parameters.getParameter ("specRefFactory"))
        parameter->setValueNotifyingHost (0.0f);
    // Recorded at once, so that followParameters finds no change of choice and keeps the curve
    // just made.
    referenceChoice = ReferenceShape::off;
    referenceOffset.valid = false;
}

// The checks run left to right: the list must have an entry before it is read, and the path must
// be absolute before a File is made of it. On failure the curve and the parameter stay as they
// are.
bool ReferenceOverlay::loadDroppedFiles (const juce::StringArray& paths)
{
    // Only the first path is read; the platform hands over absolute paths.
    if (paths.isEmpty() || ! juce::File::isAbsolutePath (paths[0]) || ! reference.loadFromFile (juce::File (paths[0])))
        return false;
    afterNewCurve();
    return true;
}

void ReferenceOverlay::capture (const std::function<float (float)>& levelAtFrequency)
{
    // The loudness is taken at the same moment as the levels, so later matching compares the live
    // signal with what was playing at the capture.
    reference.capture (levelAtFrequency, liveLoudness());
    afterNewCurve();
}

void ReferenceOverlay::clear()
{
    reference.clear();
    afterNewCurve();
}

juce::String ReferenceOverlay::labelText() const
{
    return referenceLabelText (reference.name, referenceOffset.isLoudness, referenceOffset.db);
}

//==============================================================================
void ReferenceOverlay::refreshColumns (const SpectrumMapping& m, const LiveSpectrum& live)
{
    const ColumnKey key { m.area, m.lowHz, m.highHz, live.fftLength, live.binCount, reference.revision, live.sampleRate };
    const int count = columnCountFor (m.area.getWidth());
    // The size is compared too, since a key that happens to equal the initial one would otherwise
    // leave the columns empty.
    if (key == columnKey && (int) columns.size() == count)
        return;
    columnKey = key;

    columns.resize ((size_t) count);
    lineYs.resize ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        // Column i is sampled at its left edge, where fillColumnStroke places point i.
        const float f = m.xToFrequency (m.area.getX() + (float) i);
        auto& column = columns[(size_t) i];
        column.octaves = std::log2 (f / 1000.0f);
        column.levelDb = reference.levelAt (f);
        // The bin is stored as well, so the difference line can index the live levels directly on
        // each draw.
        column.bin = nearestBin (f, live.fftLength, live.sampleRate, live.binCount);
    }
}

void ReferenceOverlay::draw (juce::Graphics& g, const SpectrumMapping& m, const LiveSpectrum& live, float tiltDbPerOct)
{
    if (! reference.active)
        return;
    refreshColumns (m, live);

    const auto& a = m.area;
    const float offsetDb = referenceOffset.db;
    const int count = (int) columns.size();
    constexpr float halfStroke = 0.7f;   // both lines are 1.4 px wide
    // fillColumnStroke skips a NaN and joins the neighbours across it, which is how columns
    // without a reference level are left out.
    constexpr float noPoint = std::numeric_limits<float>::quiet_NaN();

    // The ghost of the reference, tilted as the live curve is and moved by the offset.
    for (int i = 0; i < count; ++i)
    {
        const auto& column = columns[(size_t) i];
        // With a tilt of 3 dB per octave, the column at 4000 Hz is 2 octaves above 1 kHz and is
        // raised by 6 dB before the offset is added.
        lineYs[(size_t) i] = isReferencePoint (column.levelDb)
                                 ? m.dbToY (column.levelDb + tiltDbPerOct * column.octaves + offsetDb)
                                 : noPoint;
    }
    g.setColour (Palette::accentSoft.withAlpha ((juce::uint8) 217));
    fillColumnStroke (g, a.getX(), lineYs.data(), count, halfStroke);

    g.setFont (labelFont);
    g.setColour (Palette::accentSoft);
    // The box shrinks with the plot and never gets a negative size: a plot 30 px high leaves 6 px
    // for the label, and one of 38 px or more gives the full 14.
    g.drawText (labelText(),
                juce::Rectangle<float> (a.getX() + 6.0f, a.getY() + 20.0f, juce::jmax (a.getWidth() - 12.0f, 0.0f),
                                        juce::jmin (juce::jmax (a.getHeight() - 24.0f, 0.0f), 14.0f)),
                juce::Justification::topRight, true);

    if (! showDifference || live.levelsDb == nullptr)
        return;

    // Live minus reference about the centre line; untilted on both sides, so the tilt
    // does not change it.
    const float centre = a.getY() + a.getHeight() * 0.5f;
    // The height spans 48 dB, so a plot of 240 px has 5 px per dB and a live level 6 dB above the
    // reference lies 30 px above the centre.
    const float pixelsPerDb = a.getHeight() / (2.0f * differenceSpanDb);
    g.setColour (Palette::surfaceDeep);
    // Rounded to a whole pixel so that the centre line fills one row instead of smearing over two.
    g.fillRect (a.getX(), (float) juce::roundToInt (centre), a.getWidth(), 1.0f);

    for (int i = 0; i < count; ++i)
    {
        const auto& column = columns[(size_t) i];
        // The offset is subtracted because the ghost is drawn with it added, so the line shows the
        // distance from the moved reference. The limit keeps larger differences on the plot's
        // edge. lineYs can be reused, as the ghost has already been filled from it.
        const float d = juce::jlimit (-differenceSpanDb, differenceSpanDb, live.levelsDb[column.bin] - column.levelDb - offsetDb);
        lineYs[(size_t) i] = isReferencePoint (column.levelDb) ? centre - d * pixelsPerDb : noPoint;
    }
    g.setColour (Palette::accent.withAlpha ((juce::uint8) 230));
    fillColumnStroke (g, a.getX(), lineYs.data(), count, halfStroke);
}
