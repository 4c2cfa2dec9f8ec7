#include <gtest/gtest.h>

#include "look/Palette.h"
#include "look/text/FontShim.h"
#include "look/text/MakeFont.h"
#include "look/text/TextStyles.h"
#include "tests/support/ReferenceFixtures.h"
#include "tests/unit/views/spectrum/FlatSpectrumFixture.h"
#include "views/reference/ReferenceRules.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    bool isAccentLike (juce::Colour c)
    {
        return c.getBlue() > c.getGreen() + 40 && c.getRed() > c.getGreen() + 30;
    }

    /** The label's colour, accentSoft 0xFFF2BEF9, drawn over the dark plot. */
    bool isLabelLike (juce::Colour c)
    {
        return c.getRed() > 120 && c.getBlue() > 120 && c.getBlue() > c.getGreen() + 25 && c.getRed() > c.getGreen() + 20;
    }

    /** The reference curve on the flat spectrum. The processor's loudness readouts are set
        by hand: nothing feeds its meter here. */
    class ReferenceViewTest : public FlatSpectrumFixture
    {
    protected:
        float plain (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }

        void setLiveLoudness (float shortTermLufs)
        {
            processor.loudnessMeter.shortTermLufs.store (shortTermLufs);
            processor.loudnessMeter.gatedBlockCount.store (0);
        }

        const ReferenceOverlay& reference() const { return view.getReference(); }

        /** The spectral fit of the current curve against the live levels. */
        float fitTarget() const
        {
            double sum = 0.0;
            for (int i = 0; i < referenceGridSize; ++i)
                sum += view.levelAtFrequency (referenceGridFrequency (i)) - reference().curve().levelsDb[(size_t) i];
            return (float) (sum / referenceGridSize);
        }
    };
}

// The choice builds its shape on the next frame (in both roles); Off removes it.
TEST_F (ReferenceViewTest, ShapesFollowTheChoice)
{
    SpectrumComponent spectrogram { processor };
    spectrogram.viewOverride = SpectrumRole::spectrogram;
    spectrogram.setBounds (0, 0, width, height);

    struct Case { int choice; const char* name; float first, last; };
    for (auto c : { Case { 1, "Pink", 16.932f, -12.966f }, Case { 2, "Natural", 25.397f, -19.449f },
                    Case { 3, "Master", 22.575f, -15.287f } })
    {
        set ("specRefFactory", (float) c.choice);
        view.updateFrame();
        spectrogram.updateFrame();
        for (auto* v : { &view, &spectrogram })
        {
            const auto& curve = v->getReference().curve();
            EXPECT_TRUE (curve.active);
            EXPECT_EQ (curve.name, juce::String (c.name));
            EXPECT_NEAR (curve.levelsDb.front(), c.first, 0.001f) << c.name;
            EXPECT_NEAR (curve.levelsDb.back(), c.last, 0.001f) << c.name;
            EXPECT_EQ (curve.loudnessLufs, -1000.0f);
        }
        EXPECT_EQ (reference().labelText(), "REF: " + juce::String (c.name) + "  fit");
    }

    set ("specRefFactory", 0.0f);
    view.updateFrame();
    EXPECT_FALSE (reference().curve().active);
    EXPECT_EQ (reference().curve().levelsDb, std::vector<float> (referenceGridSize, -1000.0f));
    EXPECT_FALSE (reference().offset().valid);
    EXPECT_EQ (reference().offset().db, 0.0f);
}

// A new shape takes its first offset directly; after that the offset glides.
TEST_F (ReferenceViewTest, ANewShapeJumpsToItsOffset)
{
    set ("specRefFactory", 1.0f);
    frames (200);
    const float pinkTarget = fitTarget();
    EXPECT_NEAR (reference().offset().db, pinkTarget, 0.01f);

    set ("specRefFactory", 2.0f);
    view.updateFrame();
    const float naturalTarget = fitTarget();
    ASSERT_GT (std::abs (naturalTarget - pinkTarget), 0.5f);
    EXPECT_NEAR (reference().offset().db, naturalTarget, 0.001f);

    // Nothing of the curve changes the live levels, so the target holds.
    view.updateFrame();
    EXPECT_NEAR (reference().offset().db, naturalTarget, 0.001f);
}

// With loudness match, the offset is live minus reference loudness: taken at once, then
// gliding; with match off the label reads "fit".
TEST_F (ReferenceViewTest, LoudnessMatchOffset)
{
    setLiveLoudness (-14.0f);
    view.captureReference();
    EXPECT_EQ (reference().curve().loudnessLufs, -14.0f);
    EXPECT_EQ (reference().curve().name, "Captured");

    setLiveLoudness (-10.0f);
    view.updateFrame();
    EXPECT_FLOAT_EQ (reference().offset().db, 4.0f);
    EXPECT_TRUE (reference().offset().isLoudness);
    EXPECT_EQ (reference().labelText(), "REF: Captured  +4.0 LU");

    setLiveLoudness (-8.0f);
    view.updateFrame();
    EXPECT_NEAR (reference().offset().db, 4.06f, 1e-5f);

    set ("specRefMatch", 0.0f);
    view.updateFrame();
    EXPECT_FALSE (reference().offset().isLoudness);
    EXPECT_EQ (reference().labelText(), "REF: Captured  fit");
}

// Capture with no loudness value: the reference's loudness is unknown, the label reads
// "fit", and the curve is the live spectrum.
TEST_F (ReferenceViewTest, CaptureWithoutLoudnessFits)
{
    set ("specRefFactory", 3.0f);
    view.updateFrame();
    setLiveLoudness (-100.0f);
    view.captureReference();

    EXPECT_EQ (plain ("specRefFactory"), 0.0f);
    EXPECT_EQ (reference().curve().loudnessLufs, -1000.0f);
    for (float hz : { 20.0f, 440.0f, 19000.0f })
        EXPECT_FLOAT_EQ (reference().curve().levelAt (hz), view.levelAtFrequency (hz)) << hz;

    view.updateFrame();   // the capture survives the frame after it
    EXPECT_TRUE (reference().curve().active);
    EXPECT_EQ (reference().labelText(), "REF: Captured  fit");
    EXPECT_NEAR (reference().offset().db, 0.0f, 0.001f);
}

// A capture, then twice the amplitude: the fit glides 3 % per frame towards +6.02 dB,
// from the first frame whose levels are the doubled ones (the offset reads the levels
// of the frame before it).
TEST_F (ReferenceViewTest, SpectralFitGlidesAfterALouderSignal)
{
    view.captureReference();
    view.updateFrame();
    ASSERT_NEAR (reference().offset().db, 0.0f, 1e-4f);

    writeImpulse (2.0f * impulse);
    view.updateFrame();   // the doubled levels arrive
    for (int k = 1; k <= 30; ++k)
    {
        view.updateFrame();
        ASSERT_NEAR (reference().offset().db, 6.0206f * (1.0f - std::pow (0.97f, (float) k)), 0.005f) << k;
    }
    EXPECT_FALSE (reference().offset().isLoudness);
}

// The ghost line at the reference level plus the offset, and the label at the top right.
TEST_F (ReferenceViewTest, RendersTheCurveAndItsLabel)
{
    setLiveLoudness (-20.0f);
    view.captureReference();     // the flat live spectrum at about -30 dB
    view.updateFrame();
    setLiveLoudness (-14.0f);    // 6 LU louder than the reference: drawn 6 dB higher
    frames (400);
    ASSERT_NEAR (reference().offset().db, 6.0f, 0.01f);

    const auto image = paint ("reference-curve-label");
    const juce::String text = "REF: Captured  +6.0 LU";
    EXPECT_EQ (reference().labelText(), text);

    // The ghost, above the live curve.
    const float ghostY = mapping.dbToY (view.levelAtFrequency (1000.0f) + 6.0f);
    for (float hz : { 100.0f, 1000.0f, 10000.0f })
    {
        const int x = juce::roundToInt (mapping.frequencyToX (hz));
        int found = -1;
        for (int y = (int) ghostY - 1; y <= (int) ghostY + 2 && found < 0; ++y)
            if (isLabelLike (image.getPixelAt (x, y)))
                found = y;
        EXPECT_GE (found, 0) << hz << " Hz, near row " << ghostY;
        EXPECT_FALSE (isLabelLike (image.getPixelAt (x, (int) ghostY - 6))) << hz;
    }

    // The label: right-justified in its 14 px box 20 px below the plot's top, 6 px inside.
    const auto& a = mapping.area;
    const float textWidth = FontShim::textWidth (makeFont (TextStyles::readout), text);
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = (int) a.getY() + 14; y < (int) a.getY() + 40; ++y)
        for (int x = width / 2; x < width; ++x)
            if (isLabelLike (image.getPixelAt (x, y)))
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
    EXPECT_NEAR (right, a.getRight() - 6.0f, 2.5f);
    EXPECT_NEAR (left, a.getRight() - 6.0f - textWidth, 3.0f);
    EXPECT_GE (top, (int) a.getY() + 20);
    EXPECT_LE (bottom, (int) a.getY() + 34);
}

// The difference line: a live curve 30 dB above the reference is clamped to +24 dB, the
// plot's top edge; without it nothing of the accent lies there.
TEST_F (ReferenceViewTest, DifferenceClampsAtTheTopEdge)
{
    setLiveLoudness (-20.0f);
    view.captureReference();
    view.updateFrame();

    writeImpulse (impulse * std::pow (10.0f, 30.0f / 20.0f));
    frames (3);
    ASSERT_FLOAT_EQ (reference().offset().db, 0.0f);   // the loudness did not move
    const auto before = paint ("reference-no-difference");

    set ("specRefDiff", 1.0f);
    frames (1);
    const auto image = paint ("reference-difference");

    const int top = (int) mapping.area.getY();
    for (float hz : { 60.0f, 700.0f, 5000.0f })
    {
        const int x = juce::roundToInt (mapping.frequencyToX (hz));
        EXPECT_TRUE (isAccentLike (image.getPixelAt (x, top)) || isAccentLike (image.getPixelAt (x, top + 1)))
            << hz << " Hz: " << image.getPixelAt (x, top).toDisplayString (true);
        EXPECT_FALSE (isAccentLike (before.getPixelAt (x, top)) || isAccentLike (before.getPixelAt (x, top + 1))) << hz;
    }

    // The centre line, in surfaceDeep, where the difference and the curves leave it alone.
    const int centre = juce::roundToInt (mapping.area.getCentreY());
    const int x = juce::roundToInt (mapping.frequencyToX (300.0f));
    EXPECT_EQ (image.getPixelAt (x, centre).getARGB(), Palette::surfaceDeep.getARGB());
    EXPECT_NE (before.getPixelAt (x, centre).getARGB(), Palette::surfaceDeep.getARGB());
}

// Only the first dropped path is used: a text file first means nothing happens.
TEST_F (ReferenceViewTest, DroppedFiles)
{
    ReferenceFixtures::ScratchFolder scratch;
    std::vector<float> audio (16384, 0.0f);
    audio[4096] = audio[12288] = 1.0f;
    const auto first = scratch.file ("first.wav"), second = scratch.file ("second.WAV");
    ASSERT_TRUE (ReferenceFixtures::writeWav (first, 48000.0, { audio }));
    ASSERT_TRUE (ReferenceFixtures::writeWav (second, 48000.0, { audio, audio }));
    ASSERT_TRUE (scratch.file ("notes.txt").replaceWithText ("text"));

    EXPECT_TRUE (view.isInterestedInFileDrag ({ scratch.file ("notes.txt").getFullPathName(), second.getFullPathName() }));
    EXPECT_FALSE (view.isInterestedInFileDrag ({ scratch.file ("notes.txt").getFullPathName() }));
    EXPECT_FALSE (view.isInterestedInFileDrag ({}));

    set ("specRefFactory", 1.0f);
    view.updateFrame();
    view.filesDropped ({ scratch.file ("notes.txt").getFullPathName(), first.getFullPathName() }, 10, 10);
    view.filesDropped ({}, 10, 10);
    EXPECT_EQ (reference().curve().name, "Pink");
    EXPECT_EQ (plain ("specRefFactory"), 1.0f);

    view.filesDropped ({ second.getFullPathName(), first.getFullPathName() }, 10, 10);
    EXPECT_EQ (reference().curve().name, "second");
    EXPECT_EQ (plain ("specRefFactory"), 0.0f);
    EXPECT_FALSE (reference().offset().valid);

    // The file's curve survives the next frames; its label fits (the file has no loudness).
    frames (2);
    EXPECT_TRUE (reference().curve().active);
    EXPECT_NEAR (reference().curve().levelsDb[256], -66.226f, 0.01f);
    EXPECT_EQ (reference().labelText(), "REF: second  fit");

    // Clear removes it and keeps the name.
    view.clearReference();
    view.updateFrame();
    EXPECT_FALSE (reference().curve().active);
    EXPECT_EQ (reference().curve().name, "second");
    EXPECT_EQ (plain ("specRefFactory"), 0.0f);
}

// The spectrogram role follows the choice but never draws the curve.
TEST_F (ReferenceViewTest, SpectrogramRoleDrawsNoCurve)
{
    set ("sgFreeze", 1.0f);   // the picture stands still between the two paints
    set ("specRefFactory", 3.0f);
    view.viewOverride = SpectrumRole::spectrogram;
    view.updateFrame();
    ASSERT_TRUE (reference().curve().active);
    const auto withCurve = paint ("reference-spectrogram-role");

    set ("specRefFactory", 0.0f);
    view.updateFrame();
    const auto without = TestSupport::paintComponent (view, width, height);
    for (int y = 0; y < height; y += 3)
        for (int x = 0; x < width; x += 3)
            ASSERT_EQ (withCurve.getPixelAt (x, y).getARGB(), without.getPixelAt (x, y).getARGB()) << x << ", " << y;
}
