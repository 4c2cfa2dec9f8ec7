/*
 * Shows a stereo signal as dots or spokes beside a correlation bar. updateFrame does the work of a
 * frame: it copies the parameters, reads the newest samples, updates the correlation, draws into
 * persistenceImage and asks for a repaint of what changed. paint then stacks a cached static
 * layer, the lit part of that image and the bar, without advancing the signal. The two halves meet
 * in litArea, which bounds the image's non-transparent pixels and must be kept in step with each
 * change to them.
 */
#include "views/goniometer/GoniometerComponent.h"

#include "engine/ChoiceIndices.h"
#include "engine/KaveloAudioProcessor.h"
#include "look/Palette.h"
#include "look/panels/PanelPainters.h"
#include "look/text/FontShim.h"
#include "look/text/MakeFont.h"
#include "look/text/TextRules.h"
#include "look/text/TextStyles.h"
#include "views/goniometer/CorrelationBarLayout.h"
#include "views/goniometer/GoniometerLayout.h"
#include "views/goniometer/ImageFade.h"
#include "views/goniometer/StereoCorrelation.h"
#include "views/goniometer/StereoPair.h"
#include "views/shared/SignalRules.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    // The parameters the view reads, in the order of parameterValues.
    enum ParameterIndex
    {
        pGain, pMode, pGuides, pNormalize, pPersist, pDetect, pDotSize, pStaticColour, pFocus,
        numParameters
    };

    // Indexed by ParameterIndex, so both lists must change together. The array's size comes from
    // the enum: an id left out would leave a null pointer at the end.
    const char* const parameterIds[numParameters] = {
        "gonioGain", "gonioMode", "gonioGuides", "gonioNormalize", "gonioPersist",
        "gonioDetect", "gonioDotSize", "staticColor", "focus"
    };

    // Room for the band split's 20 ms warm-up up to a 400 kHz analysis rate.
    constexpr int maxWarmUpSamples = 8192;

    constexpr float pi = 3.14159265358979323846f;

    // The guide labels' own style: small semibold capitals.
    const TextStyle guideLabelStyle { FontFace::uiSemiBold, 10.5f, 14.0f, 0.06f, Palette::textDim, true };

    inline float finiteOrZero (float x) noexcept { return std::isfinite (x) ? x : 0.0f; }

    /** An area of an ARGB image made transparent, row by row (the framework's Image::clear
        makes a graphics context for it, which allocates). */
    void clearPixels (juce::Image& image, juce::Rectangle<int> area)
    {
        // The pixel access below needs an area inside the image, so the request is clipped first.
        area = area.getIntersection (image.getBounds());
        if (area.isEmpty())
            return;
        const juce::Image::BitmapData pixels (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                              juce::Image::BitmapData::readWrite);
        // Each row is cleared on its own because the area may be narrower than the image: one long
        // memset would also wipe the pixels beside it.
        for (int y = 0; y < pixels.height; ++y)
            std::memset (pixels.getLinePointer (y), 0, (size_t) (pixels.width * pixels.pixelStride));
    }

    void zeroNonFinite (float* samples, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            samples[i] = finiteOrZero (samples[i]);
    }

    /** One channel's focus band: the filters settle on the warm-up samples in front of
        the block, then every block sample becomes its band. */
    void keepFocusBand (const float* in, int warmUp, float* out, int n, double sampleRate, int focus) noexcept
    {
        // The split is made afresh for each block, so no filter state passes between frames and a
        // change of focus or rate needs no reset. The input must hold warmUp + n samples: the
        // first warmUp settle the filters and leave no output.
        auto split = BandSplit::forRate (sampleRate);
        split.warmUp (in, warmUp);

        for (int i = 0; i < n; ++i)
            out[i] = finiteOrZero (split.processFocus (in[warmUp + i], focus));
    }
}

// Sizes the sample buffers for the longest read, a block plus the largest warm-up, so that
// readSamples never resizes them, and resolves the parameter ids to value pointers once instead of
// in each frame.
GoniometerComponent::GoniometerComponent (KaveloAudioProcessor& processor)
    : processorRef (processor),
      leftSamples ((size_t) blockSize, 0.0f),
      rightSamples ((size_t) blockSize, 0.0f),
      readLeft ((size_t) (blockSize + maxWarmUpSamples), 0.0f),
      readRight ((size_t) (blockSize + maxWarmUpSamples), 0.0f),
      labelFont (makeFont (guideLabelStyle)),
      scaleFont (makeFont (TextStyles::scaleLabel, 11.0f)),
      readoutFont (makeFont (TextStyles::readout)),
      captionFont (makeFont (TextStyles::panelTitle))
{
    setOpaque (false);
    // A frame adds at most one spoke per bin, so with this room neither filling spokesNow nor
    // copying it to spokesShown allocates.
    spokesNow.reserve ((size_t) PolarLevels::numBins);
    spokesShown.reserve ((size_t) PolarLevels::numBins);

    parameterValues.reserve (numParameters);
    for (auto* id : parameterIds)
        parameterValues.push_back (processorRef.parameters.getRawParameterValue (id));
}

// Members go in reverse order: the image, then the sample arrays.
GoniometerComponent::~GoniometerComponent() = default;

// A parameter id that wasn't found reads as 0. Relaxed order is enough because each value stands
// alone and no other data is published through it.
float GoniometerComponent::parameter (int index) const noexcept
{
    if (auto* value = parameterValues[(size_t) index])
        return value->load (std::memory_order_relaxed);
    return 0.0f;
}

//==============================================================================
void GoniometerComponent::updateFrame()
{
    // The settings are copied to members once, so the whole frame, and the paints that follow it,
    // work with one set of values even if a parameter moves meanwhile.
    gain = parameter (pGain);
    displayMode = (int) parameter (pMode);
    guidesOn = parameter (pGuides) > 0.5f;
    normalize = parameter (pNormalize) > 0.5f;
    persistence = parameter (pPersist);
    detectMode = (int) parameter (pDetect);
    dotSize = parameter (pDotSize);
    // The parameter means the opposite of the member: below 0.5, which includes a missing
    // parameter's 0, the colour map is on.
    useColourMap = parameter (pStaticColour) < 0.5f;

    // This has to come before the correlation, the polar levels and the traces, which all read
    // leftSamples and rightSamples. With a focus band chosen, the correlation is therefore that of
    // the band.
    readSamples ((int) parameter (pFocus), processorRef.analysisSampleRate.load (std::memory_order_relaxed));

    correlation = smoothCorrelation (correlation, blockCorrelation (leftSamples.data(), rightSamples.data(), blockSize));

    if (displayMode == GonioMode::polarLevel)
        updatePolarLevel();

    // The traces and spokes go into the persistence image here, once per frame, so that
    // a paint only shows it and only the parts that changed are painted again.
    const auto layout = GoniometerLayout::forSize ((float) getWidth(), (float) getHeight());
    const int iw = layout.imageWidth(), ih = layout.imageHeight();
    // The guides are part of the static layer, so switching them touches the whole scope and no
    // partial area would do.
    bool everything = guidesOn != shownGuides;
    shownGuides = guidesOn;

    if (iw != imageWidth || ih != imageHeight)
    {
        // The new image starts transparent, so the records of what the old one held go with it. If
        // spokesShown were kept, an equal set of spokes would count as already drawn and the new
        // image would stay blank. The reserve covers the largest area keepPixels can be given, as
        // litArea is clipped to the image.
        persistenceImage = juce::Image (juce::Image::ARGB, iw, ih, true, juce::NativeImageType());
        imageWidth = iw;
        imageHeight = ih;
        litArea = {};
        spokesShown.clear();
        keptPixels.reserve ((size_t) (iw * ih));
        everything = true;
    }

    if (displayMode != lastMode)
    {
        // Dots and spokes share this image, so a change of mode must wipe it: the spokes never
        // fade old dots, and drawTraces would fade old spokes as if they were its own.
        clearPixels (persistenceImage, persistenceImage.getBounds());
        litArea = {};
        polarLevels.clear();
        spokesShown.clear();
        lastMode = displayMode;
        everything = true;
    }

    // Drawing replaces litArea, so the old area is kept here: pixels that went dark have to be
    // repainted as well as those newly lit.
    const auto litBefore = litArea;
    const bool imageChanged = displayMode == GonioMode::polarLevel ? drawPolarLevel (layout.scope)
                                                                   : drawTraces (layout.scope);

    // The bar, its readout and the caption beside it.
    const auto bar = CorrelationBarLayout::forArea (layout.correlation);
    const float c = std::clamp (correlation, -1.0f, 1.0f);
    const auto barRect = bar.bar (c);
    // The readout shows two decimals, and its sign: it can change only where c crosses a
    // multiple of 0.005 (0 among them).
    const int readoutKey = (int) std::floor (c * 200.0f);
    // A c of 0.853 gives key 170 and 0.857 gives 171, and the readout moves from +0.85 to +0.86. A
    // key may also change while the text stays, as from 0.857 to 0.862, which costs a repaint but
    // never leaves an old value standing.
    const bool barChanged = barRect != shownBar || readoutKey != shownReadout;
    shownBar = barRect;
    shownReadout = readoutKey;

    // The shown values are already updated at this point, so the next frame compares against what
    // this full repaint will show.
    if (everything)
    {
        ++frameRepaints;
        repaint();
        return;
    }

    juce::Rectangle<int> dirty;
    const auto include = [&dirty] (juce::Rectangle<int> r) { dirty = dirty.isEmpty() ? r : (r.isEmpty() ? dirty : dirty.getUnion (r)); };
    if (imageChanged)
    {
        // Lit areas are in image pixels. The scope's corner is cut to whole pixels just as in
        // drawLitPart, so the repainted area falls where the image is drawn. An empty lit area
        // stays empty after the shift and adds nothing.
        const juce::Point<int> origin ((int) layout.scope.getX(), (int) layout.scope.getY());
        include (litBefore + origin);
        include (litArea + origin);
    }
    // The caption row starts 64 pixels left of the correlation area, so reaching 70 to the left
    // takes in the caption and readout with 6 to spare; withLeft keeps the right edge in place.
    if (barChanged)
        include (layout.correlation.withLeft (layout.correlation.getX() - 70.0f).getSmallestIntegerContainer()
                     .getIntersection (getLocalBounds()));

    if (! dirty.isEmpty())
    {
        ++frameRepaints;
        repaint (dirty);
    }
}

// Fills leftSamples and rightSamples with the newest block. The full band is read straight into
// them; a focus band is read with its warm-up into the larger buffers and filtered across. NaN and
// infinity become 0 before filtering, as a recursive filter would carry one bad sample into those
// after it.
void GoniometerComponent::readSamples (int focus, double sampleRate)
{
    auto& ring = processorRef.captureRing;

    if (focus == FocusBand::full)
    {
        ring.readLatest (leftSamples.data(), rightSamples.data(), blockSize, 0);
        zeroNonFinite (leftSamples.data(), blockSize);
        zeroNonFinite (rightSamples.data(), blockSize);
        return;
    }

    // A block cut out of a running signal starts at any phase: run the filters over the
    // samples just before it first, so its first samples carry no step from 0.
    const int warmUp = sampleRate > 0.0 ? std::clamp (BandSplit::warmUpSamples (sampleRate), 0, maxWarmUpSamples) : 0;
    // The warm-up is clamped to maxWarmUpSamples, so n never exceeds the read buffers. The block
    // is the last blockSize of these samples, the same stretch of signal that the full band reads.
    const int n = warmUp + blockSize;

    ring.readLatest (readLeft.data(), readRight.data(), n, 0);
    zeroNonFinite (readLeft.data(), n);
    zeroNonFinite (readRight.data(), n);

    keepFocusBand (readLeft.data(), warmUp, leftSamples.data(), blockSize, sampleRate, focus);
    keepFocusBand (readRight.data(), warmUp, rightSamples.data(), blockSize, sampleRate, focus);
}

// Takes the samples readSamples left for this frame, so it must follow it and come before
// drawPolarLevel, which turns the levels into spokes.
void GoniometerComponent::updatePolarLevel()
{
    polarLevels.update (leftSamples.data(), rightSamples.data(), blockSize, gain, detectMode, persistence);
}

//==============================================================================
juce::Rectangle<int> GoniometerComponent::getOpaqueArea() const noexcept
{
    // Opaque pixels are reported only while the cached layer has the component's present size at
    // one image pixel per unit. After a resize, or on a scaled display, the answer is empty, so
    // the component claims to cover nothing.
    if (staticBands.getWidth() == getWidth() && staticBands.getHeight() == getHeight()
         && staticLayer.getWidth() == getWidth() && staticLayer.getHeight() == getHeight())
        return staticBands.getOpaqueArea();
    return {};
}

void GoniometerComponent::paint (juce::Graphics& g)
{
    const auto layout = GoniometerLayout::forSize ((float) getWidth(), (float) getHeight());

    // The panel background, the guides (when on) and the correlation track with its scale.
    drawStaticLayer (g, layout.scope, layout.correlation);

    // The traces or spokes the last frame left, where they lie (an image of another size
    // waits for the next frame).
    if (imageWidth == layout.imageWidth() && imageHeight == layout.imageHeight())
        drawLitPart (g, layout.scope, litArea);

    // Drawn last so that the bar and its zero tick lie over the track in the static layer.
    drawCorrelationBar (g, layout.correlation);
}

// Redraws the cached layer when the component size, the display scale or the guides setting
// differs from what it was drawn with, then shows it. Anything new that the layer's look depends
// on must join that test, or the old picture would stay.
void GoniometerComponent::drawStaticLayer (juce::Graphics& g, juce::Rectangle<float> scope, juce::Rectangle<float> bar)
{
    const int w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0)
        return;

    // Drawn at the display's physical resolution, so a scaled window stays sharp.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    if (! staticLayer.isValid() || w != staticWidth || h != staticHeight || scale != staticScale || guidesOn != staticGuides)
    {
        staticWidth = w;
        staticHeight = h;
        staticScale = scale;
        staticGuides = guidesOn;

        // At scale 1.5 a component of 301 x 200 gets an image of 452 x 300. The transform below
        // uses 452 / 301 rather than 1.5, so the drawing fills the rounded size exactly.
        const int pw = std::max (1, juce::roundToInt ((float) w * scale));
        const int ph = std::max (1, juce::roundToInt ((float) h * scale));
        staticLayer = juce::Image (juce::Image::ARGB, pw, ph, true, juce::NativeImageType());

        {
            juce::Graphics lg (staticLayer);
            lg.addTransform (juce::AffineTransform::scale ((float) pw / (float) w, (float) ph / (float) h));
            drawPanelBackground (lg, getLocalBounds().toFloat());

            if (guidesOn)
                drawGuides (lg, scope);

            drawCorrelationScale (lg, bar);
        }

        // The band image is used where one layer pixel is one component pixel. Otherwise it is
        // reset, so that the size test below turns to the transformed image, which undoes the
        // scaling.
        staticBands = (pw == w && ph == h) ? OpaqueBandImage (staticLayer) : OpaqueBandImage();
    }

    if (staticBands.getWidth() == w && staticBands.getHeight() == h)
        staticBands.draw (g, 0, 0);
    else
        g.drawImageTransformed (staticLayer, juce::AffineTransform::scale ((float) w / (float) staticLayer.getWidth(),
                                                                           (float) h / (float) staticLayer.getHeight()));
}

// Angles run clockwise from straight up: the sine moves right and the cosine up, so 45 degrees
// points to the upper right. The radius is 0.46 of the shorter side, as in drawTraces and
// drawPolarLevel; change it in all three, or full scale would no longer meet the outer ring.
void GoniometerComponent::drawGuides (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto centre = area.getCentre();
    const float cx = centre.x, cy = centre.y;
    const float radius = std::min (area.getWidth(), area.getHeight()) * 0.46f;
    const auto white = juce::Colours::white;

    g.setColour (white.withAlpha (0.09f));
    g.drawEllipse (cx - radius, cy - radius, radius * 2.0f, radius * 2.0f, 1.0f);
    g.setColour (white.withAlpha (0.045f));
    g.drawEllipse (cx - radius * 0.5f, cy - radius * 0.5f, radius, radius, 1.0f);

    struct Axis { float degrees, alpha; bool dashed; };
    static constexpr Axis axes[] = { { 0.0f, 0.045f, false }, { -45.0f, 0.09f, true },
                                     { 45.0f, 0.09f, true }, { 90.0f, 0.045f, true } };
    static constexpr float dashes[] = { 2.0f, 4.0f };

    for (const auto& axis : axes)
    {
        // Each line runs through the centre from ring to ring, so one entry serves both
        // directions: the 90 degree axis carries the labels at 90 and -90.
        const float a = axis.degrees * pi / 180.0f;
        const juce::Line<float> line (cx - std::sin (a) * radius, cy + std::cos (a) * radius,
                                      cx + std::sin (a) * radius, cy - std::cos (a) * radius);
        g.setColour (white.withAlpha (axis.alpha));

        if (axis.dashed)
            g.drawDashedLine (line, dashes, 2, 1.0f);
        else
            g.drawLine (line, 1.0f);
    }

    struct Label { float degrees; const char* text; };
    static constexpr Label labels[] = { { 0.0f, "M" }, { -45.0f, "L" }, { 45.0f, "R" }, { -90.0f, "+S" }, { 90.0f, "-S" } };

    g.setColour (Palette::textDim);
    g.setFont (labelFont);

    for (const auto& label : labels)
    {
        const float a = label.degrees * pi / 180.0f;
        // The box is 24 x 14 and centred 9 pixels outside the ring, which keeps the letters off
        // the line.
        const juce::Rectangle<float> box (cx + std::sin (a) * (radius + 9.0f) - 12.0f,
                                          cy - std::cos (a) * (radius + 9.0f) - 7.0f, 24.0f, 14.0f);
        g.drawText (withMinusSign (label.text), box, juce::Justification::centred, false);
    }
}

// Fades the image, adds the block's dots and returns whether a pixel may differ from the last
// frame. It works in image pixels, so the scope's position isn't needed. In each frame the fade
// keeps 0.7 of a pixel's strength at persistence 0 and 0.97 at 1: after ten frames about 3% is
// left in the first case and 74% in the second.
bool GoniometerComponent::drawTraces (juce::Rectangle<float>)
{
    // The lit part as it was, to tell whether the fade and the new points changed it (a
    // silent Lissajous draws its centre dot back to where the fade leaves it).
    const auto litBefore = litArea;
    // The copy has to be taken before the fade, which changes the pixels in place.
    keepPixels (litBefore);

    // The fade (the framework's multiplyAllAlphas arithmetic) runs only where something is
    // lit and finds what still is, so that only that part is blitted.
    auto lit = fadeImage (persistenceImage, 0.7f + 0.27f * persistence, litArea);

    const float cx = (float) imageWidth * 0.5f, cy = (float) imageHeight * 0.5f;
    const float rad = (float) std::min (imageWidth, imageHeight) * 0.46f;
    const bool polar = displayMode == GonioMode::polarSample;
    const float* left = leftSamples.data();
    const float* right = rightSamples.data();

    float norm = 1.0f;
    if (normalize)
    {
        float largest = 0.0f;
        for (int i = 0; i < blockSize; ++i)
            largest = std::max (largest, StereoPair::of (left[i], right[i], gain).magnitude);
        // Scales the block's largest magnitude to 1: a peak of 0.25 gives 4. The floor of 1.0e-6
        // avoids dividing by zero in silence.
        norm = 1.0f / std::max (1.0e-6f, largest);
    }

    const float k = normalize ? norm : 1.0f;
    const auto flat = dotColours.flatColour().getPixelARGB();
    const auto clip = TraceColourTable::clipColour().getPixelARGB();
    // The extents start at the centre, so dotArea takes it in even when the dots lie to one side:
    // a larger bound than needed, but never too small.
    float minX = cx, maxX = cx, minY = cy, maxY = cy;
    bool drewAny = false;

    // Set before the loop because a new diameter rebuilds the circle masks, which is far too much
    // work per dot.
    dots.setDiameter (dotSize);

    {
        juce::Image::BitmapData pixels (persistenceImage, juce::Image::BitmapData::readWrite);

        for (int i = 0; i < blockSize; ++i)
        {
            const auto pair = StereoPair::of (left[i], right[i], gain);
            float x, y;

            if (polar)
            {
                // A point below the silence level has no useful direction. The negated comparison
                // skips a NaN magnitude as well.
                if (! (pair.magnitude >= StereoPair::silence))
                    continue;

                const float rho = polarSampleRadius (pair.magnitude, norm, normalize) * rad;
                const auto direction = polarDirection (pair.mid, pair.side);
                x = cx + direction.sine * rho;
                y = cy - direction.cosine * rho;
            }
            else
            {
                // The two axes are clamped separately, so loud points gather on the sides of a
                // square: a scaled side of 1.4 lands at cx + rad while its height stays true.
                x = cx + std::clamp (pair.side * k, -1.0f, 1.0f) * rad;
                y = cy - std::clamp (pair.mid * k, -1.0f, 1.0f) * rad;
            }

            // Clipping comes first, so it shows with the colour map on or off.
            const auto colour = pair.clips() ? clip
                              : useColourMap ? dotColours.mapped (traceLevel (pair, norm, normalize))
                                             : flat;
            dots.draw (pixels, x, y, colour);

            minX = std::min (minX, x);
            maxX = std::max (maxX, x);
            minY = std::min (minY, y);
            maxY = std::max (maxY, y);
            drewAny = true;
        }
    }

    if (drewAny)
    {
        // Every point lies within the image's radius of its centre, and a dot reaches at
        // most three pixels from its point.
        const auto dotArea = juce::Rectangle<float>::leftTopRightBottom (minX, minY, maxX, maxY)
                                 .expanded (DotRaster::largestDiameter * 0.5f + 1.0f).getSmallestIntegerContainer();
        lit = lit.isEmpty() ? dotArea : lit.getUnion (dotArea);
    }

    // Clipping keeps litArea inside the image, which keepPixels and samePixels rely on: they walk
    // its rows without bounds checks.
    litArea = lit.getIntersection (persistenceImage.getBounds());
    if (litArea.isEmpty() && litBefore.isEmpty())
        return false;
    // If the new lit area reaches outside the old one, something new was lit. Otherwise any change
    // lies within the old area, and comparing that with its copy settles it.
    return ! litBefore.contains (litArea) || ! samePixels (litBefore);
}

void GoniometerComponent::keepPixels (juce::Rectangle<int> area)
{
    // Clearing keeps the capacity, so the copy fits the memory reserved when the image was made.
    // Rows are read as adjacent 32-bit pixels, which ties this to the ARGB format.
    keptPixels.clear();
    if (area.isEmpty())
        return;
    const juce::Image::BitmapData pixels (persistenceImage, juce::Image::BitmapData::readOnly);
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        const auto* row = reinterpret_cast<const juce::uint32*> (pixels.getPixelPointer (area.getX(), y));
        keptPixels.insert (keptPixels.end(), row, row + area.getWidth());
    }
}

bool GoniometerComponent::samePixels (juce::Rectangle<int> area) const
{
    // Must be given the area last passed to keepPixels. Only the pixel count is checked, so
    // another area of equal size would be compared with the wrong pixels. A different count is
    // reported as a change.
    if ((int) keptPixels.size() != area.getWidth() * area.getHeight())
        return false;
    const juce::Image::BitmapData pixels (persistenceImage, juce::Image::BitmapData::readOnly);
    auto kept = keptPixels.begin();
    for (int y = area.getY(); y < area.getBottom(); ++y, kept += area.getWidth())
    {
        const auto* row = reinterpret_cast<const juce::uint32*> (pixels.getPixelPointer (area.getX(), y));
        if (! std::equal (row, row + area.getWidth(), kept))
            return false;
    }
    return true;
}

bool GoniometerComponent::drawPolarLevel (juce::Rectangle<float> area)
{
    // The spokes go into the (otherwise unused) persistence image, placed like the scope
    // area, then onto the component; their persistence is the bins' own decay.
    const auto centre = area.getCentre();
    const float m = std::min (area.getWidth(), area.getHeight());
    // When normalizing, the largest level becomes 1 and its spoke reaches the full radius; the
    // floor keeps silence from dividing by zero.
    const float norm = normalize ? 1.0f / std::max (1.0e-6f, polarLevels.largest()) : 1.0f;
    const juce::Point<float> origin ((float) (int) area.getX(), (float) (int) area.getY());

    // The centre is given relative to the truncated corner that drawLitPart draws at: with the
    // area at x = 8.5 and 200 wide, it is 108.5 - 8 = 100.5. This must precede the draw and bounds
    // calls below.
    spokes.prepare (imageWidth, imageHeight, centre - origin, m * 0.46f, PolarLevels::numBins);

    // The spokes this frame draws, each a length and a colour (none shorter than a pixel):
    // the same set as the last frame's leaves the image as it is.
    const auto flat = spokeColours.flatColour().getPixelARGB();
    spokesNow.clear();
    for (int b = 0; b < PolarLevels::numBins; ++b)
    {
        // With m at 400 the full length is 184 pixels: a v of 0.5 gives 92, and below about 0.0054
        // the spoke is under a pixel and left out.
        const float v = std::clamp (polarLevels[b] * norm, 0.0f, 1.0f);
        const float length = v * m * 0.46f;
        if (length >= 1.0f)
            spokesNow.push_back ({ b, length, useColourMap ? spokeColours.mapped (v) : flat });
    }

    if (spokesNow == spokesShown)
        return false;
    spokesShown = spokesNow;

    // Unlike the dots, spokes replace the last frame's picture, and whatever is lit lies in
    // litArea, so clearing that much is enough.
    if (! litArea.isEmpty())
        clearPixels (persistenceImage, litArea);

    juce::Rectangle<int> lit;
    {
        juce::Image::BitmapData pixels (persistenceImage, juce::Image::BitmapData::readWrite);

        for (const auto& spoke : spokesNow)
        {
            spokes.draw (pixels, spoke.bin, spoke.length, spoke.colour);
            const auto touched = spokes.bounds (spoke.bin, spoke.length);
            lit = lit.isEmpty() ? touched : lit.getUnion (touched);
        }
    }

    // With no spokes left the area becomes empty, yet the result is still true, because the old
    // spokes were wiped and their place needs repainting.
    litArea = lit.getIntersection (persistenceImage.getBounds());
    return true;
}

void GoniometerComponent::drawLitPart (juce::Graphics& g, juce::Rectangle<float> area, juce::Rectangle<int> lit)
{
    if (lit.isEmpty())
        return;

    const int x = (int) area.getX(), y = (int) area.getY();
    // Clipping to the lit part spares blitting transparent pixels. The saved state ends with the
    // method; otherwise the correlation bar, drawn next, would be clipped too.
    juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (lit.translated (x, y));
    // Images are drawn at the context's current opacity, which an earlier translucent colour may
    // have lowered.
    g.setOpacity (1.0f);
    g.drawImageAt (persistenceImage, x, y);
}

void GoniometerComponent::drawCorrelationScale (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto bar = CorrelationBarLayout::forArea (area);
    const auto track = bar.track();

    g.setColour (juce::Colour (0xFF040507u));
    g.fillRoundedRectangle (track, 3.0f);
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.drawRoundedRectangle (track, 3.0f, 1.0f);

    // The labels sit left of the track, clear of the bar and the zero tick drawn later.
    g.setColour (Palette::textDim);
    g.setFont (scaleFont);
    for (const float v : { 1.0f, 0.0f, -1.0f })
    {
        const juce::String text = v > 0.0f ? "+1" : (v < 0.0f ? withMinusSign ("-1") : juce::String ("0"));
        // The box is centred on the value's row and ends 6 pixels left of the track, 3 clear of
        // the zero tick.
        g.drawText (text, juce::Rectangle<float> (bar.trackX - 32.0f, bar.toY (v) - 7.0f, 26.0f, 14.0f),
                    juce::Justification::centredRight, false);
    }
}

void GoniometerComponent::drawCorrelationBar (juce::Graphics& g, juce::Rectangle<float> area)
{
    // The track and the scale labels come with the static layer.
    const auto bar = CorrelationBarLayout::forArea (area);

    const float c = std::clamp (correlation, -1.0f, 1.0f);
    // The sign is judged as displayed: -0.004 reads +0.00 and keeps the positive colour, while
    // -0.40 turns both bar and value to the negative one.
    const bool negative = correlationReadsNegative (c);
    g.setColour (negative ? Palette::bad : Palette::good);
    g.fillRoundedRectangle (bar.bar (c), 2.0f);

    g.setColour (Palette::textDim);
    // Drawn after the bar, which would otherwise cover it, and 3 pixels beyond the track on each
    // side, so that zero stays visible when the bar is empty.
    g.drawHorizontalLine (juce::roundToInt (bar.toY (0.0f)), bar.trackX - 3.0f, bar.trackX + 9.0f);

    const auto value = correlationReadout (c);
    // The value is measured first because both boxes depend on its width: the caption moves left
    // as the value grows, keeping the gap between them.
    const float valueWidth = FontShim::textWidth (readoutFont, value);

    g.setFont (readoutFont);
    g.setColour (negative ? Palette::bad : Palette::textHi);
    g.drawText (value, bar.valueBox (valueWidth), juce::Justification::centredRight, false);

    g.setFont (captionFont);
    g.setColour (Palette::textDim);
    g.drawText ("CORR", bar.captionBox (valueWidth), juce::Justification::centredRight, false);
}
