#include <gtest/gtest.h>

#include "engine/ChoiceIndices.h"
#include "engine/KaveloAudioProcessor.h"
#include "look/panels/ColourMaps.h"
#include "look/panels/PanelPainters.h"
#include "tests/support/TestSupport.h"
#include "views/spectrogram/SpectrogramAxis.h"
#include "views/spectrogram/SpectrogramCell.h"
#include "views/spectrogram/SpectrogramFrequencies.h"
#include "views/spectrum/SpectrumComponent.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = MultiResolutionAnalyser::blockSize;
    const juce::Colour background (spectrogramBackground);

    std::vector<float> tone (double hz, float amplitude = 0.5f)
    {
        std::vector<float> s ((size_t) blockSize);
        for (int i = 0; i < blockSize; ++i)
            s[(size_t) i] = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate);
        return s;
    }

    int brightness (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); }

    /** A processor at 48 kHz and a spectrum component fixed to the spectrogram role, whose
        columns are timed by a clock that moves 10 ms per frame. */
    struct Rig
    {
        explicit Rig (int width = 136, int height = 128)
        {
            processor.prepareToPlay (rate, 512);
            set ("tilt", 0.0f);
            view.viewOverride = SpectrumRole::spectrogram;
            view.spectrogramClock = [this] { return nowMs; };
            view.setBounds (0, 0, width, height);
        }

        void set (const char* id, float value)
        {
            auto* param = processor.parameters.getParameter (id);
            param->setValueNotifyingHost (param->convertTo0to1 (value));
        }

        /** The block arrives in the ring, then one frame. */
        void frame (const std::vector<float>& block)
        {
            processor.captureRing.write (block.data(), block.data(), (int) block.size());
            nowMs += 10.0;
            view.updateFrame();
        }

        void frames (int count, const std::vector<float>& block)
        {
            for (int i = 0; i < count; ++i)
                frame (block);
        }

        juce::Image paint (float scale = 1.0f)
        {
            juce::Image image (juce::Image::ARGB, (int) std::ceil ((float) view.getWidth() * scale),
                               (int) std::ceil ((float) view.getHeight() * scale), true);
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::scale (scale));
            view.paintEntireComponent (g, false);
            return image;
        }

        juce::Rectangle<int> area() const { return spectrogramAreaFor (view.getWidth(), view.getHeight()); }

        /** The picture's column as drawn: true when any of its pixels is not the background. */
        bool columnHasSignal (int column) const
        {
            const auto& image = view.getSpectrogramImage().getImage();
            for (int y = 0; y < image.getHeight(); ++y)
                if (image.getPixelAt (column, y) != background)
                    return true;
            return false;
        }

        KaveloAudioProcessor processor;
        SpectrumComponent view { processor };
        double nowMs = 1000.0;
        const std::vector<float> silence = std::vector<float> ((size_t) blockSize, 0.0f);
        const std::vector<float> kiloHertz = tone (1000.0);
    };

    /** The painted pixels of two images that differ outside an area of the first. */
    int differencesOutside (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> inside)
    {
        int different = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (! inside.contains (x, y) && a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    ++different;
        return different;
    }
}

// The picture fills from column 0 and moves on one column per frame; once full it wraps,
// and painted the oldest column is at the area's left edge and the newest at its right.
TEST (SpectrogramView, ColumnsFillTheRingAndScroll)
{
    Rig rig;
    ASSERT_EQ (rig.area().getWidth(), 100);

    rig.frames (2, rig.silence);
    rig.frame (rig.kiloHertz);
    const auto& picture = rig.view.getSpectrogramImage();
    EXPECT_EQ (picture.getWidth(), 100);
    EXPECT_EQ (picture.getHeight(), 100);
    EXPECT_EQ (picture.getWriteColumn(), 3);
    EXPECT_TRUE (rig.columnHasSignal (2));
    for (int c = 3; c < 100; ++c)
        ASSERT_FALSE (rig.columnHasSignal (c)) << c;

    // Frames 0 .. 101: the tone in frame 2 (now the oldest column) and in the newest.
    rig.frames (98, rig.silence);
    rig.frame (rig.kiloHertz);
    EXPECT_EQ (picture.getWriteColumn(), 2);

    const auto image = rig.paint();
    const int row1k = juce::roundToInt (8.0f + 99.0f * (1.0f - spectrogramPositionOf (1000.0f, SpectrogramScale::log, 20.0f, 20000.0f)));
    for (int x = 34; x < 134; ++x)
    {
        const bool lit = brightness (image.getPixelAt (x, row1k)) > 200;
        EXPECT_EQ (lit, x == 34 || x == 133) << "x " << x;
    }
}

// Silence at the lowest floor reads -120 dB plus each transform's correction. With the
// default tilt of 2 dB per octave the top row (20 kHz, from the 2048-point transform at
// -126.02 dB) is lifted to -117.38 dB and coloured while the bottom row (20 Hz, -113.98 dB
// lowered by 11.3 dB) is the background; with no tilt it is the other way round.
TEST (SpectrogramView, TiltAndCorrectionInSilence)
{
    for (const float tilt : { 2.0f, 0.0f })
    {
        Rig rig;
        rig.set ("sgFloor", -120.0f);
        rig.set ("tilt", tilt);
        rig.frames (40, rig.silence);

        const auto& image = rig.view.getSpectrogramImage().getImage();
        const int newest = rig.view.getSpectrogramImage().getWriteColumn() - 1;   // the tilt has glided there
        const auto top = image.getPixelAt (newest, 0);
        const auto bottom = image.getPixelAt (newest, image.getHeight() - 1);
        EXPECT_EQ (top == background, tilt == 0.0f) << tilt;
        EXPECT_EQ (bottom == background, tilt != 0.0f) << tilt;
        if (tilt > 0.0f)
        {
            const auto want = colourMapColour (0.0591f, colourMapClassic, 1.0f);   // v at -117.38 dB
            EXPECT_NEAR (top.getRed(), want.getRed(), 1);
            EXPECT_NEAR (top.getGreen(), want.getGreen(), 1);
            EXPECT_NEAR (top.getBlue(), want.getBlue(), 1);
        }
    }
}

// A new size clears the picture and restarts at column 0.
TEST (SpectrogramView, AResizeClearsThePicture)
{
    Rig rig;
    rig.frames (5, rig.kiloHertz);
    rig.view.setSize (186, 148);
    rig.frame (rig.kiloHertz);

    const auto& picture = rig.view.getSpectrogramImage();
    EXPECT_EQ (picture.getWidth(), 150);
    EXPECT_EQ (picture.getHeight(), 120);
    EXPECT_EQ (picture.getWriteColumn(), 1);
    EXPECT_TRUE (rig.columnHasSignal (0));
    for (int c = 1; c < 150; ++c)
        ASSERT_FALSE (rig.columnHasSignal (c)) << c;
}

// Frozen, the picture, the analysis and the time labels stand still whatever arrives;
// a long pause leaves the mean interval alone.
TEST (SpectrogramView, FreezeStandsStill)
{
    Rig rig;
    rig.frames (30, rig.kiloHertz);
    const double interval = rig.view.getColumnIntervalSeconds();
    const auto before = rig.paint();
    const float level = rig.view.getAnalyser().levelAt (1, 1000.0f);
    const int column = rig.view.getSpectrogramImage().getWriteColumn();

    rig.set ("sgFreeze", 1.0f);
    rig.frames (40, rig.silence);
    EXPECT_EQ (rig.view.getSpectrogramImage().getWriteColumn(), column);
    EXPECT_EQ (rig.view.getAnalyser().levelAt (1, 1000.0f), level);
    EXPECT_EQ (rig.view.getColumnIntervalSeconds(), interval);
    EXPECT_EQ (differencesOutside (rig.paint(), before, {}), 0);

    rig.set ("sgFreeze", 0.0f);
    rig.frame (rig.kiloHertz);
    EXPECT_EQ (rig.view.getColumnIntervalSeconds(), interval);   // the gap was 400 ms
    EXPECT_EQ (rig.view.getSpectrogramImage().getWriteColumn(), column + 1);
}

// A picture of an older, larger size never draws outside the area it is shown in now:
// frozen (no column re-creates it) and unfrozen alike (a resize painted before the next
// frame). Outside the area the paint is the one of a view that has no picture at all.
// Unfrozen, the next column starts a picture of the new size.
TEST (SpectrogramView, AnOlderLargerPictureStaysInsideTheArea)
{
    for (const bool frozen : { true, false })
    {
        Rig rig (300, 200);
        rig.frames (300, tone (300.0, 1.0f));
        rig.set ("sgFreeze", frozen ? 1.0f : 0.0f);
        rig.frame (rig.kiloHertz);
        rig.view.setSize (200, 150);

        Rig empty (200, 150);
        const auto image = rig.paint();
        EXPECT_EQ (differencesOutside (image, empty.paint(), rig.area()), 0) << (frozen ? "frozen" : "unfrozen");
        TestSupport::saveImage (image, frozen ? "spectrogram-frozen-shrunk" : "spectrogram-shrunk");

        // Inside it, the picture shows (not the background) from its top left.
        const auto& picture = rig.view.getSpectrogramImage();
        EXPECT_EQ (image.getPixelAt (37, 30), picture.getImage().getPixelAt (picture.getWriteColumn() + 3, 22));

        rig.set ("sgFreeze", 0.0f);
        rig.frame (rig.kiloHertz);
        EXPECT_EQ (picture.getWidth(), 164);
        EXPECT_EQ (picture.getHeight(), 122);
        EXPECT_EQ (picture.getWriteColumn(), 1);
        for (int c = 1; c < 164; ++c)
            ASSERT_FALSE (rig.columnHasSignal (c)) << c;
    }
}

// A sample rate of 0 or NaN after a good one: the columns are those of the good rate.
TEST (SpectrogramView, ABadRateKeepsTheLastGoodOne)
{
    const auto chord = [] {
        auto s = tone (250.0);
        const auto high = tone (3000.0);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] += high[i];
        return s;
    }();

    for (const double bad : { 0.0, std::numeric_limits<double>::quiet_NaN(), -48000.0,
                              std::numeric_limits<double>::infinity() })
    {
        Rig good, broken;
        good.frames (2, chord);
        broken.frame (chord);
        broken.processor.analysisSampleRate.store (bad);
        broken.frame (chord);

        const auto& a = good.view.getSpectrogramImage().getImage();
        const auto& b = broken.view.getSpectrogramImage().getImage();
        int different = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            different += a.getPixelAt (1, y) != b.getPixelAt (1, y) ? 1 : 0;
        EXPECT_EQ (different, 0) << bad;
        EXPECT_TRUE (good.columnHasSignal (1));
    }
}

// The panel background shows, pixel for pixel, in the margins the axis leaves free; under
// the picture it is the picture's own pixels; the dashed lines (2 px on, 4 px off) lie
// across it at the labelled frequencies.
TEST (SpectrogramView, BackgroundPictureAndDashedLines)
{
    Rig rig (400, 200);
    rig.frames (400, rig.silence);
    const auto image = rig.paint();
    TestSupport::saveImage (image, "spectrogram-silence");

    juce::Image expected (juce::Image::ARGB, 400, 200, true);
    {
        juce::Graphics g (expected);
        drawPanelBackground (g, { 0.0f, 0.0f, 400.0f, 200.0f });
    }
    int compared = 0, different = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x)
            if ((y < 2 && x >= 0) || x >= 398 || (x >= 30 && x < 34) || (y >= 180 && y < 183))
            {
                ++compared;
                different += image.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
            }
    EXPECT_GT (compared, 2000);
    EXPECT_EQ (different, 0);

    // Silence everywhere: the picture is the background colour; the 1 kHz line is dashed.
    const auto area = rig.area();
    const float y1k = (float) area.getBottom() - (float) area.getHeight()
                        * spectrogramPositionOf (1000.0f, SpectrogramScale::log, 20.0f, 20000.0f);
    const int row = (int) std::floor (y1k);
    const int clearRow = row + 10;
    EXPECT_EQ (image.getPixelAt (100, clearRow), background);
    for (int x = 34; x < 70; ++x)
    {
        const bool dash = (x - 34) % 6 < 2;
        const int lift = brightness (image.getPixelAt (x, row)) - brightness (background);
        EXPECT_EQ (lift > 10, dash) << "x " << x;
    }
}

// On a display scaled to 125 % the picture is drawn from its own copy at the display's
// resolution, the nearest pixel of the picture in every device pixel, the two pieces
// meeting without a seam; the copy follows new columns as they arrive.
TEST (SpectrogramView, ScaledPaintIsTheNearestPixelOfThePicture)
{
    Rig rig (136, 128);
    const auto chirp = [&rig] (int frame) { return frame % 7 == 0 ? rig.silence : tone (200.0 + 150.0 * frame); };
    int frame = 0;
    for (; frame < 130; ++frame)
        rig.frame (chirp (frame));
    rig.paint (1.25f);                  // the scaled copy is made here
    for (; frame < 137; ++frame)        // and only the new columns go into it
        rig.frame (chirp (frame));
    const auto image = rig.paint (1.25f);
    TestSupport::saveImage (image, "spectrogram-scaled-125");

    const auto& picture = rig.view.getSpectrogramImage();
    const int w = picture.getWidth(), h = picture.getHeight(), wc = picture.getWriteColumn();
    ASSERT_EQ (wc, 37);

    // Logical column c covers device columns D (c) .. D (c + 1) - 1 of the copy, D (c) = round (1.25 c);
    // the copy is drawn from D (wc) on, then from 0, at the area's rounded device position.
    const auto D = [] (int c) { return juce::roundToInt ((float) c * 1.25f); };
    const int deviceWidth = D (w), deviceHeight = juce::roundToInt ((float) h * 1.25f);
    const int left = juce::roundToInt (34 * 1.25f), top = juce::roundToInt (8 * 1.25f);

    // Device rows that a dashed line touches are left out.
    std::vector<bool> dashed ((size_t) deviceHeight, false);
    for (float hz : spectrogramAxisFrequencies)
        if (spectrogramAxisFrequencyDrawn (hz, 20.0f, 20000.0f))
        {
            const float y = 8.0f + (float) h * (1.0f - spectrogramPositionOf (hz, SpectrogramScale::log, 20.0f, 20000.0f));
            for (int r = (int) std::floor ((y - 0.5f) * 1.25f) - top; r <= (int) std::ceil ((y + 0.5f) * 1.25f) - top; ++r)
                if (r >= 0 && r < deviceHeight)
                    dashed[(size_t) r] = true;
        }

    int checked = 0, different = 0;
    for (int d = 0; d < deviceWidth; ++d)
    {
        const int ringColumn = d < deviceWidth - D (wc) ? D (wc) + d : d - (deviceWidth - D (wc));
        int column = 0;
        while (D (column + 1) <= ringColumn)
            ++column;
        for (int r = 0; r < deviceHeight; ++r)
        {
            if (dashed[(size_t) r])
                continue;
            const int sourceRow = std::min (h - 1, (int) (((float) r + 0.5f) / 1.25f));
            ++checked;
            different += image.getPixelAt (left + d, top + r) != picture.getImage().getPixelAt (column, sourceRow) ? 1 : 0;
        }
    }
    EXPECT_GT (checked, 10000);
    EXPECT_EQ (different, 0);
}
