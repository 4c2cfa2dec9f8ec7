/*
 * Shows VU needles, a readout table, level bars and a loudness panel for the processor's signal.
 * updateFrame does the work of a frame: it reads the parameters, peaks and newest samples,
 * measures them, steps the ballistic levels held in meter, and asks for a repaint when the picture
 * would differ from the last one shown. paint then draws from meter and a layout worked out from
 * the component's size. Costly pictures such as the VU face and the glows are kept and reused, and
 * changing text goes through the shared text slots.
 */
#include "views/meter/MeterComponent.h"

#include "engine/ChoiceIndices.h"
#include "engine/KaveloAudioProcessor.h"
#include "engine/loudness/LoudnessReset.h"
#include "look/Palette.h"
#include "look/panels/PanelPainters.h"
#include "look/text/FontShim.h"
#include "look/text/MakeFont.h"
#include "look/text/TextRules.h"
#include "look/text/TextStyles.h"
#include "views/meter/LevelBar.h"
#include "views/meter/LoudnessPanelRules.h"
#include "views/meter/MeterDrawingRules.h"
#include "views/meter/TextSlots.h"
#include "views/shared/SignalRules.h"

#include <algorithm>
#include <cmath>

namespace
{
    /** The caption style of the meter: row names, table headers and the VU caption. */
    const TextStyle meterLabel { FontFace::uiSemiBold, 10.5f, 16.0f, 0.1f, Palette::textDim, true };

    /** The fonts the meter draws with, made once on first use and kept until the process ends. */
    struct MeterFonts
    {
        juce::Font label        = makeFont (meterLabel);
        juce::Font scale        = makeFont (TextStyles::scaleLabel, 11.0f);
        juce::Font barLabel     = makeFont (TextStyles::segmentLabel);
        juce::Font readout      = makeFont (TextStyles::readout);
        juce::Font readoutLarge = makeFont (TextStyles::readoutLarge);
        juce::Font unit         = makeFont (TextStyles::axisLabel);
        juce::Font rowLabel     = makeFont (TextStyle { FontFace::displayBold, 12.0f, 14.0f, 0.0f, Palette::text, false });

        static const MeterFonts& get()
        {
            static const MeterFonts fonts;
            return fonts;
        }
    };

    const juce::Colour trackColour { 0xFF040507u };
    const juce::Colour sumColour { 0xFFD8DDE5u };
    const juce::Colour sideColour { 0xFF8E96A3u };

    /** A glow's picture moved to whole pixels, where it is a plain copy (half a pixel
        of a blur is not to be seen). */
    juce::Rectangle<float> onWholePixels (juce::Rectangle<float> r) noexcept
    {
        return r.withPosition (std::round (r.getX()), std::round (r.getY()));
    }

    /** The square that holds a needle's glow: the 4 px dot and the blur radius of 6 on every side, with room to spare. */
    constexpr float glowSize = 24.0f;

    /** The measured width of a unit text in the unit font; the four units of the panel
        are measured once. */
    float unitWidth (const juce::String& unit)
    {
        static const juce::String units[] { "LUFS", "dBTP", "LU", "dB" };
        // The widths follow the order of units, because the loop below uses one index for both; a
        // new unit must be added to the two lists together. A unit not listed still works but is
        // measured on every call.
        static const float widths[] { FontShim::textWidth (MeterFonts::get().unit, units[0]),
                                      FontShim::textWidth (MeterFonts::get().unit, units[1]),
                                      FontShim::textWidth (MeterFonts::get().unit, units[2]),
                                      FontShim::textWidth (MeterFonts::get().unit, units[3]) };
        for (size_t i = 0; i < std::size (units); ++i)
            if (unit == units[i])
                return widths[i];
        return FontShim::textWidth (MeterFonts::get().unit, unit);
    }

    /** A number and its unit, right-aligned at the right end of the area: the value ends
        6 px to the left of the unit's text. The area is narrowed to the value's box. */
    void drawValueWithUnit (juce::Graphics& g, TextSlots& texts, juce::Rectangle<float>& area, const juce::String& value,
                            const juce::String& unit, juce::Colour colour, const juce::Font& font)
    {
        const bool hasUnit = unit.isNotEmpty();
        const auto boxes = ValueUnitBoxes::forArea (area, hasUnit ? unitWidth (unit) : 0.0f, hasUnit);

        if (hasUnit)
        {
            texts.draw (g, unit, MeterFonts::get().unit, boxes.unit, juce::Justification::centredRight, Palette::textDim);
        }

        texts.draw (g, value, font, boxes.value, juce::Justification::centredRight, colour);
        area = boxes.value;
    }

    /** A parameter's raw value (0 for a parameter the tree does not have). */
    float rawValue (const std::atomic<float>* param) noexcept
    {
        return param != nullptr ? param->load (std::memory_order_relaxed) : 0.0f;
    }

    /** The analysis rate, or 48 kHz while it is not a usable rate. */
    double usableRate (double rate) noexcept
    {
        // NaN, infinity, zero and negative rates all end at 48000, so the warm-up length and the
        // filters get a positive finite rate.
        return std::isfinite (rate) && rate > 0.0 ? rate : 48000.0;
    }
}

//==============================================================================
MeterComponent::MeterComponent (KaveloAudioProcessor& p)
    : processor (p),
      channelModeParam (p.parameters.getRawParameterValue ("channelMode")),
      focusParam (p.parameters.getRawParameterValue ("focus")),
      meterSpeedParam (p.parameters.getRawParameterValue ("meterSpeed")),
      vuRefParam (p.parameters.getRawParameterValue ("vuRef")),
      meterScaleParam (p.parameters.getRawParameterValue ("meterScale")),
      loudTargetParam (p.parameters.getRawParameterValue ("loudTarget"))
{
    // Both buffers are sized here for the longest warm-up plus one block, so updateFrame can work
    // at other rates and focus bands without resizing them. It recovers the longest warm-up from
    // the buffer size, so the two must change together.
    const int maxWarmUp = BandSplit::warmUpSamples (maxWarmUpRate);
    leftSamples.assign ((size_t) (maxWarmUp + blockSize), 0.0f);
    rightSamples.assign ((size_t) (maxWarmUp + blockSize), 0.0f);

    // Item ids start at 1 because 0 means "nothing selected" to a ComboBox. The order must match
    // the parameter's choices and the table in loudnessTargetLufs: "EBU R128" is index 8, which
    // gives -23.
    targetBox.addItemList ({ "Off", "Spotify", "YouTube", "Apple Music", "Tidal", "Amazon", "Deezer",
                             "Club / DJ", "EBU R128", "ATSC A/85" }, 1);
    targetBox.setTextWhenNothingSelected ("Target");
    targetBox.setJustificationType (juce::Justification::centredRight);
    targetBox.setTooltip ("Loudness target - bars go red when louder than the platform ceiling.");
    // Made after the items are added, because the attachment selects the parameter's current item
    // as it is constructed. It refers to targetBox, so it must be destroyed before the box.
    targetAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        processor.parameters, "loudTarget", targetBox);
    addAndMakeVisible (targetBox);

    resetButton.setTooltip ("Reset Integrated / LRA / True-Peak / max readouts.");
    resetButton.onClick = [this] { requestLoudnessReset(); };
    // Added hidden; resized() shows it once the layout has a loudness title row to put it in.
    addChildComponent (resetButton);
}

MeterComponent::~MeterComponent() = default;

// The leading :: in the body picks the free function. Without it the name would find this member,
// which takes no argument, and the call would not compile.
void MeterComponent::requestLoudnessReset()
{
    ::requestLoudnessReset (processor.loudnessMeter);
}

//==============================================================================
void MeterComponent::updateFrame()
{
    const int mode = (int) rawValue (channelModeParam);
    const int focus = (int) rawValue (focusParam);
    const double rate = usableRate (processor.analysisSampleRate.load());

    meter.speed = rawValue (meterSpeedParam);
    meter.vuRefDb = rawValue (vuRefParam);
    meter.focusMode = focus;
    meter.kOffsetDb = kScaleOffsetDb ((int) rawValue (meterScaleParam));

    // With a focus band the samples just before the block are read too, to settle the filters.
    const int maxWarmUp = (int) leftSamples.size() - blockSize;
    // Without a focus band no filter runs, so no warm-up is needed. Otherwise the length is capped
    // at what the buffers were sized for, and rates from maxWarmUpRate up take the cap directly,
    // so the read below stays inside them.
    const int warmUp = focus == FocusBand::full ? 0 : (rate >= maxWarmUpRate ? maxWarmUp : std::min (BandSplit::warmUpSamples (rate), maxWarmUp));
    // A shorter warm-up starts later in the buffer, so the block itself begins at the same offset
    // whatever the rate. With a longest warm-up of 1000 and a current one of 300, reading starts
    // at 700 and the block at 1000.
    float* left = leftSamples.data() + (maxWarmUp - warmUp);
    float* right = rightSamples.data() + (maxWarmUp - warmUp);
    const float* blockLeft = leftSamples.data() + maxWarmUp;
    const float* blockRight = rightSamples.data() + maxWarmUp;
    const float peakLeft = processor.peakLevels[0].load (std::memory_order_relaxed);
    const float peakRight = processor.peakLevels[1].load (std::memory_order_relaxed);

    // Silence (a block of zeros, the processor's peaks at 0) that has already brought every
    // ballistic value to where it holds it, two frames running with the same settings,
    // moves nothing more: the measurement and the ballistics are left out, and a ring
    // whose newest samples are known to be zero is not even read.
    const QuietStep step { mode, focus, meter.speed, meter.vuRefDb, meter.kOffsetDb };
    const bool peaksSilent = peakLeft == 0.0f && peakRight == 0.0f;
    // The silent run must cover the warm-up as well as the block: older sound in the warm-up would
    // still ring through the focus filters into the block.
    bool silent = peaksSilent && processor.captureRing.getSilentSamples() >= (uint32_t) (warmUp + blockSize);
    if (! silent)
    {
        processor.captureRing.readLatest (left, right, warmUp + blockSize, 0);
        if (focus != FocusBand::full)
        {
            keepFocusBand (left, warmUp, blockSize, rate, focus);
            keepFocusBand (right, warmUp, blockSize, rate, focus);
        }
        // Tested after the filtering and against exact zero, so a faint filter tail still counts
        // as signal. The peaks come first, which saves the scan of both blocks while there is
        // sound.
        silent = peaksSilent && std::all_of (blockLeft, blockLeft + blockSize, [] (float x) { return x == 0.0f; })
                             && std::all_of (blockRight, blockRight + blockSize, [] (float x) { return x == 0.0f; });
    }
    else if (quietFrames < 2)
    {
        // The ring was not read, so the buffers may still hold sound from an earlier frame and
        // must be cleared before measuring. Once quietFrames is 2 the block already holds zeros
        // from the silent frames before, and its place in the buffer is fixed, so even a change of
        // settings can be measured without clearing again.
        std::fill (left, left + warmUp + blockSize, 0.0f);
        std::fill (right, right + warmUp + blockSize, 0.0f);
    }

    const bool sameStep = silent && step == quietStep;
    // Stored in loud frames too, so the first silent frame after sound already counts as the same
    // step when no setting has moved.
    quietStep = step;
    // Two unchanged silent frames must have passed: the first sets quietFrames to 1, the second to
    // 2, and the third skips the measurement. A changed setting makes sameStep false and forces a
    // new measurement at once.
    if (! (sameStep && quietFrames >= 2))
    {
        const auto measurement = measureFrame (blockLeft, blockRight, blockSize, mode, focus, peakLeft, peakRight);
        meter.apply (measurement, MeterBallistics::forSpeed (meter.speed));
    }
    if (! sameStep)
        quietFrames = 0;
    // Refreshed even when the ballistics are skipped, because a loudness reset can change these
    // figures while the input stays silent.
    meter.loudness = LoudnessSnapshot::of (processor.loudnessMeter);

    // Settled levels (silence, a steady tone with its loudness figures) paint nothing.
    const int target = (int) rawValue (loudTargetParam);
    // The comparison is with the last state sent to the screen, not with the previous frame, so
    // small movements add up until they show. The target is compared separately because it is not
    // part of meter, and shownOnce makes the first frame paint.
    if (shownOnce && meter.drawsLike (shownMeter) && target == shownTarget)
    {
        quietFrames = silent ? std::min (quietFrames + 1, 2) : 0;
        return;
    }
    // A frame that looks different restarts the count, so levels still falling after the sound
    // stops keep being measured until they have settled.
    quietFrames = 0;

    shownMeter = meter;
    shownTarget = target;
    shownOnce = true;
    ++frameRepaints;
    repaint();
}

//==============================================================================
MeterLayout MeterComponent::layoutAreas() const noexcept
{
    return MeterLayout::forSize ((float) getWidth(), (float) getHeight());
}

void MeterComponent::resized()
{
    resetButton.setVisible (false);
    const auto layout = layoutAreas();
    // The title row is the controls' only home. When the layout leaves it empty both are hidden
    // and their old bounds are left alone.
    const bool showControls = ! isEmptyArea (layout.loudnessTitleArea);
    targetBox.setVisible (showControls);
    resetButton.setVisible (showControls);
    if (! showControls)
        return;

    const auto bounds = LoudnessControlBounds::forTitleRow (layout.loudnessTitleArea);
    resetButton.setBounds (bounds.resetButton);
    targetBox.setBounds (bounds.targetBox);
}

void MeterComponent::paint (juce::Graphics& g)
{
    const auto layout = layoutAreas();
    // Has to come before the first texts.draw of the pass; the draw calls below pass no key of
    // their own to tell them apart.
    texts.begin();

    // Drawn in two passes: the face at a zero origin, since it is painted into a picture with its
    // own coordinates, then the moving parts directly at their place in the component.
    if (! isEmptyArea (layout.vuArea))
    {
        // The VU panel and its scale never change: they come from a picture.
        vuFace.draw (g, layout.vuArea, 0,
                     [&] (juce::Graphics& face) { drawVuMeter (face, layout.vuArea.withZeroOrigin(), Layer::face); });
        drawVuMeter (g, layout.vuArea, Layer::live);
    }
    if (! isEmptyArea (layout.readoutArea))
        drawReadoutTable (g, layout.readoutArea);
    // The one part drawn without an empty test; LevelBarGeometry keeps its own sizes from going
    // negative in small areas.
    drawLevelBars (g, layout.barArea);
    if (! isEmptyArea (layout.loudnessTitleArea))
        drawLoudnessPanel (g, layout);
}

//==============================================================================
void MeterComponent::drawVuMeter (juce::Graphics& g, juce::Rectangle<float> area, Layer layer)
{
    const auto& fonts = MeterFonts::get();
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    // The pivot lies below the area, so just the upper part of the dial is seen. In a 200 x 100
    // area at the origin it is at (120, 144), and the arc of radius 110 peaks at y = 34.
    const juce::Point<float> pivot (x + w * 0.5f + 20.0f, y + h + 44.0f);

    if (layer == Layer::face)
        drawPanelBackground (g, area);

    // Needles and arc reach past the area, so drawing is clipped to it; the saved state brings the
    // old clip back on the early return as well as at the end.
    juce::Graphics::ScopedSaveState clip (g);
    g.reduceClipRegion (area.toNearestInt());

    if (layer == Layer::live)
    {
        // The needles, the last meter first so that meter 0 ends on top.
        for (int i = meter.meterCount - 1; i >= 0; --i)
        {
            // The table takes the level relative to the reference: -15 dB with a reference of -18
            // dB is looked up as +3.
            const float angle = vuNeedleTable (meter.rmsSlowDb[i] - meter.vuRefDb);
            // The glow is the same picture every frame: it is drawn once and moved.
            const auto glowArea = onWholePixels (juce::Rectangle<float> (glowSize, glowSize).withCentre (vuPointAt (pivot, angle, 90.0f)));
            // The key stays 0 because the dot sits in the middle of its square at any angle; just
            // the target position changes.
            needleGlow.draw (g, glowArea, 0, [] (juce::Graphics& glow)
            {
                drawShadow (glow, juce::Rectangle<float> (4.0f, 4.0f).withCentre ({ glowSize * 0.5f, glowSize * 0.5f }), sumColour, 6);
            });
            g.setColour (i == 0 ? Palette::textHi : sideColour);
            // The needle runs from radius 30 to 108, ending just inside the arc at 110. Upright in
            // the 100 px high example, its lower end is at y = 114 and is clipped away.
            g.drawLine ({ vuPointAt (pivot, angle, 30.0f), vuPointAt (pivot, angle, 108.0f) }, 1.8f);
        }

        // The caption and the reference go over the needles.
        texts.draw (g, "VU", fonts.label,
                    { x + 8.0f, y + 6.0f, std::max (w - 16.0f, 0.0f), juce::jlimit (0.0f, 14.0f, h - 12.0f) },
                    juce::Justification::centredLeft, Palette::textDim);
        // The reference text gets 14 px, or less in a low area, and ends 5 px above the bottom: at
        // 100 px high it spans 81 to 95.
        const float c = std::min (std::max (h - 10.0f, 0.0f), 14.0f);
        texts.draw (g, vuReferenceText (meter.vuRefDb), fonts.scale,
                    { x + 8.0f, y + 5.0f + std::max (h - 10.0f, 0.0f) - c, std::max (w - 16.0f, 0.0f), c },
                    juce::Justification::centredLeft, Palette::textDim);
        return;
    }

    // Angles are clockwise from straight up, as addCentredArc counts them, so negative degrees lie
    // to the left.
    auto strokeArc = [&] (float fromDegrees, float toDegrees, float thickness, juce::Colour colour)
    {
        juce::Path arc;
        arc.addCentredArc (pivot.x, pivot.y, 110.0f, 110.0f, 0.0f,
                           juce::degreesToRadians (fromDegrees), juce::degreesToRadians (toDegrees), true);
        g.setColour (colour);
        g.strokePath (arc, juce::PathStrokeType (thickness));
    };
    strokeArc (-50.0f, 40.0f, 1.4f, juce::Colour (0xFF5F6670u));
    // Stroked after the grey arc, so that the thicker red covers it from 14 degrees to the right
    // end.
    strokeArc (14.0f, 40.0f, 3.0f, Palette::bad);

    // Labels use g directly and not the text slots: this branch runs when the face picture is
    // made, and the slots should see the same draws whether or not that happens.
    g.setFont (fonts.scale);
    for (const auto& point : vuScalePoints())
    {
        g.setColour (point.db > 0.0f ? Palette::bad : Palette::textDim);
        g.drawLine ({ vuPointAt (pivot, point.degrees, 110.0f), vuPointAt (pivot, point.degrees, 103.0f) }, 1.4f);
        const auto labelBox = juce::Rectangle<float> (30.0f, 14.0f).withCentre (vuPointAt (pivot, point.degrees, 121.0f));
        g.drawText (vuTickLabel (point.db), labelBox, juce::Justification::centred, false);
    }

}

void MeterComponent::drawReadoutTable (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto& fonts = MeterFonts::get();
    const int n = meter.meterCount;
    const float x = area.getX(), w = area.getWidth();
    // The row names take 52 px and the meters share the rest: 252 px with two meters gives columns
    // of 100. The division relies on meterCount being at least 1.
    const float cw = (w - 52.0f) / (float) n;
    auto column = [&] (int i, float rowY, float rowH)
    {
        return juce::Rectangle<float> (x + 52.0f + (float) i * cw, rowY, cw, rowH);
    };

    auto rest = area;
    const auto header = rest.removeFromTop (std::min (rest.getHeight(), 16.0f));
    texts.draw (g, readoutHeaderText (meter.kOffsetDb), fonts.label, header.withWidth (52.0f), juce::Justification::centredLeft, Palette::textDim);
    for (int i = 0; i < n; ++i)
        texts.draw (g, meter.meterLabels[i], fonts.label, column (i, header.getY(), header.getHeight()), juce::Justification::centredRight,
                    Palette::textDim);

    static const char* const rowNames[] = { "PEAK", "RMS", "DYN" };
    for (int row = 0; row < 3; ++row)
    {
        // The header and three full rows need 16 + 3 x 18 = 70 px. In a lower area the later rows
        // get what height remains, down to none.
        const auto line = rest.removeFromTop (std::min (rest.getHeight(), 18.0f));
        texts.draw (g, rowNames[row], fonts.label, line.withWidth (52.0f), juce::Justification::centredLeft, Palette::textDim);

        for (int i = 0; i < n; ++i)
        {
            // The table shows the slowly falling peak, while the level bars show the peak hold.
            // The scale offset goes to the two level rows; the dynamics text gets the same two
            // levels without it.
            juce::String text;
            if (row == 0)
                text = readoutLevelText (meter.peakFallDb[i], meter.kOffsetDb);
            else if (row == 1)
                text = readoutLevelText (meter.rmsBarDb[i], meter.kOffsetDb);
            else
                text = readoutDynamicsText (meter.peakFallDb[i], meter.rmsBarDb[i]);
            texts.draw (g, text, fonts.readout, column (i, line.getY(), line.getHeight()), juce::Justification::centredRight,
                        row == 2 ? sumColour : Palette::textHi);
        }
    }
}

void MeterComponent::drawLevelBars (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto& fonts = MeterFonts::get();
    const auto geo = LevelBarGeometry::forArea (area);

    // Gives six marks, 0 to -60. Steps of 12 are exact in float, so the last one is reached.
    for (float mark = 0.0f; mark >= -60.0f; mark -= 12.0f)
    {
        const float yt = dbToY (mark, geo.top, geo.barHeight);
        // With the full 34 px scale column the line starts 30 px in, clear of the 26 px label box.
        const float lineStart = area.getX() + geo.scaleWidth - 4.0f;
        if (area.getRight() - lineStart > 0.0f)
        {
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 11));
            g.fillRect (juce::Rectangle<float> (lineStart, std::round (yt), area.getRight() - lineStart, 1.0f));
        }
        // The scale offset changes what a label says, not where its mark sits, and the row is
        // passed unrounded.
        texts.draw (g, scaleMarkLabel (mark, meter.kOffsetDb), fonts.scale,
                    LevelBarGeometry::scaleLabelBox (area, yt, (float) getHeight()), juce::Justification::centredRight, Palette::textDim);
    }

    const float bottom = geo.top + geo.barHeight;
    juce::ColourGradient levelGradient (Palette::good, 0.0f, bottom, Palette::bad, 0.0f, geo.top, false);
    // The gradient spans the whole column and not the fill, so a colour belongs to a fixed height.
    // Positions count from the bottom: in a 180 px column the first 126 px are plain good, then it
    // blends to warn and on to bad at the top.
    levelGradient.addColour (0.7, Palette::good);
    levelGradient.addColour (0.86, Palette::warn);

    const auto bars = LevelBarSet::forState (meter);
    for (int i = 0; i < bars.count; ++i)
    {
        const auto& bar = bars.bars[(size_t) i];
        const auto span = geo.barSpan (i, bars.count);
        const float bx = span.getStart(), barW = span.getLength();

        g.setColour (trackColour);
        g.fillRoundedRectangle (bx, geo.top, barW, geo.barHeight, 4.0f);

        // Leaves 3 px of track at both sides, matching the 3 px that fillSpan leaves below; a very
        // narrow bar gets width 0 and not a negative one.
        const float innerX = bx + 3.0f, innerW = std::max (barW - 6.0f, 0.0f);
        const auto fill = geo.fillSpan (bar.value);
        if (! fill.isEmpty())
        {
            if (bar.kind == LevelBar::channel)
                g.setGradientFill (levelGradient);
            else
                g.setColour ((bar.kind == LevelBar::sum ? sumColour : sideColour).withAlpha ((juce::uint8) 217));
            g.fillRoundedRectangle (innerX, fill.getStart(), innerW, fill.getLength(), 2.0f);
        }

        if (bar.clip)
        {
            g.setColour (Palette::bad);
            g.fillRoundedRectangle (innerX, geo.top, innerW, 4.0f, 1.5f);
        }

        // A hold resting at the -60 floor draws no mark, so an idle bar shows an empty track.
        if (bar.hold > -59.5f)
        {
            g.setColour (bar.clip ? Palette::bad : Palette::textHi);
            g.fillRoundedRectangle (innerX, dbToY (bar.hold, geo.top, geo.barHeight) - 1.0f, innerW, 2.0f, 1.0f);
        }

        // The 44 px box may be wider than the bar, which gives "RMS" room. At the full bar width
        // of 32, evenly spaced bars are 1.375 x 32 = 44 px apart, so their boxes just touch.
        texts.draw (g, bar.label, fonts.barLabel, juce::Rectangle<float> (bx + barW * 0.5f - 22.0f, geo.stripTop, 44.0f, geo.stripHeight),
                    juce::Justification::centred, bar.label.length() > 1 ? Palette::textDim : Palette::text);
    }
}

//==============================================================================
void MeterComponent::drawLoudnessPanel (juce::Graphics& g, const MeterLayout& layout)
{
    const auto& fonts = MeterFonts::get();

    // The title row with its glowing mark comes from a picture, which takes the glow's
    // overhang above and below the row with it.
    const float titleLimit = (float) targetBox.getX() - 4.0f;
    const auto titleArea = layout.loudnessTitleArea;
    // Cut to the component so that the picture holds nothing that could not be seen when the row
    // is near an edge.
    const auto titlePicture = titleArea.expanded (0.0f, 8.0f).getIntersection (getLocalBounds().toFloat());
    // The title's limit follows the target box, so it serves as the key in sixteenths of a pixel:
    // a limit of 100.5 gives 1608, and a moved box gives a new picture. The box must have been
    // placed by resized() first.
    titleFace.draw (g, titlePicture, juce::roundToInt (titleLimit * 16.0f), [&] (juce::Graphics& face)
    {
        // Both the row and the limit are shifted by the picture's corner; shifting one alone would
        // cut the title at the wrong place.
        const auto origin = titlePicture.getTopLeft();
        drawPanelTitle (face, titleArea - origin, "Loudness", Palette::accent, titleLimit - origin.x);
    });

    const auto target = loudnessTargetLufs ((int) rawValue (loudTargetParam));

    // Labels and values share the index r, which is also cast to LoudnessRow, so all three must
    // keep the same order.
    static const char* const rowLabels[] = { "M", "S", "I" };
    const float values[] = { meter.loudness.momentaryLufs, meter.loudness.shortTermLufs, meter.loudness.integratedLufs };

    auto rows = layout.loudnessMainArea;
    for (int r = 0; r < 3; ++r)
    {
        const auto rowArea = rows.removeFromTop (std::min (rows.getHeight(), 22.0f));
        const auto boxes = LoudnessRowBoxes::forRow (rowArea);
        const float v = values[r];
        const bool over = isOverTarget (v, target);
        const auto colours = LoudnessRowColours::forRow ((LoudnessRow) r, over);

        texts.draw (g, rowLabels[r], fonts.rowLabel, boxes.label, juce::Justification::centredLeft, Palette::text);

        g.setColour (trackColour);
        g.fillRoundedRectangle (boxes.bar, 3.0f);

        const float f = loudnessBarFraction (v);
        // Readings at or below -40 LUFS keep their number but draw no fill: -50 shows as text
        // beside an empty track.
        if (v > -100.0f && f > 0.0f)
        {
            // The gradient is stretched over the filled part, so its end colour sits at the tip at
            // any level. At -10 LUFS that part is 0.75 of the bar.
            const auto filled = boxes.bar.withWidth (boxes.bar.getWidth() * f);
            g.setGradientFill (juce::ColourGradient (colours.fillStart, filled.getX(), 0.0f,
                                                     colours.fillEnd, filled.getRight(), 0.0f, false));
            g.fillRoundedRectangle (filled, 3.0f);
        }

        if (target.has_value())
        {
            // 3 px above and below the 10 px bar make up the marker's 16 px.
            const juce::Rectangle<float> marker (loudnessTargetMarkerX (boxes.bar, *target), boxes.bar.getY() - 3.0f, 2.0f, 16.0f);
            const auto glowArea = onWholePixels (marker.expanded (glowSize * 0.5f));
            // The glow's picture lies on whole pixels but the marker may not, so its offset inside
            // the picture varies and is used as the key in 1/64 px. A marker at x = 100.25 has its
            // glow at 88 and an offset of 12.25, giving 784. The rows share bar position and
            // target, so they share this key.
            const auto markerInGlow = marker - glowArea.getTopLeft();
            markerGlow.draw (g, glowArea, juce::roundToInt (markerInGlow.getX() * 64.0f), [markerInGlow] (juce::Graphics& glow)
            {
                drawShadow (glow, markerInGlow, Palette::accent, 6);
            });
            g.setColour (Palette::accentSoft);
            g.fillRoundedRectangle (marker, 1.0f);
        }

        // A copy, because drawValueWithUnit narrows the rectangle it is given.
        auto valueBox = boxes.value;
        drawValueWithUnit (g, texts, valueBox, formatDb (v, -100.0f), "LUFS", colours.value, fonts.readoutLarge);
    }

    const auto stats = layout.loudnessStatsArea;
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 15));
    // The line lies in the 8 px that loudnessStatCellArea leaves above the first row, rounded to a
    // whole pixel to stay sharp.
    g.fillRect (juce::Rectangle<float> (stats.getX(), std::round (stats.getY() + 4.0f), stats.getWidth(), 1.0f));

    const auto cells = loudnessStatCells (meter.loudness);
    for (int i = 0; i < (int) cells.size(); ++i)
    {
        const auto& cell = cells[(size_t) i];
        auto cellArea = loudnessStatCellArea (stats, i);
        // The label is drawn first, while cellArea is still the full cell; the next call shrinks
        // it to the value's box.
        texts.draw (g, cell.label, fonts.label, cellArea, juce::Justification::centredLeft, Palette::textDim);
        drawValueWithUnit (g, texts, cellArea, cell.text, cell.unit, cell.colour, fonts.readout);
    }
}
