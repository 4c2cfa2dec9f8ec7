/*
 * Checks the painted meter by feeding generated audio through a MeterTestRig, running frames,
 * painting the meter into an image and comparing single pixels with expected colours. The order
 * matters: audio goes in first, then at least one frame updates the meter state, and only then is
 * the image painted. State values are often asserted before the pixels, so a wrong level shows up
 * apart from a wrong drawing. The images saved on the way are for viewing and decide no result.
 */
#include <gtest/gtest.h>

#include "look/Palette.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/views/meter/MeterTestRig.h"

namespace
{
    const juce::Colour track { 0xFF040507u };

    // Alpha is compared too, so an empty bar (opaque, nearly black) does not match a spot where
    // nothing was painted (transparent black). The channels are promoted to int before
    // subtracting, so a negative difference does not wrap.
    bool near (juce::Colour a, juce::Colour b, int tolerance = 6)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
    }

    ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 6)
    {
        const auto c = image.getPixelAt (x, y);
        if (near (c, expected, tolerance))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << c.toDisplayString (true)
                                             << ", expected " << expected.toDisplayString (true);
    }

    // Bars only (height 239): bar column 0..221, label strip from 223; the L bar's inner
    // column is x 43..69, R's 131..157, M's 192.6..218.6, S's 236.6..262.6.
    constexpr int barsW = 276, barsH = 239;
    // Sample columns near the middle of each inner bar, away from blended edges: (43 + 69) / 2 =
    // 56 for L.
    constexpr int lx = 56, rx = 144, mx = 205, sx = 249;

    void feedSquare (MeterTestRig& rig, float amplitude, int n)
    {
        // The sign flips every 24 samples, which is 1 kHz at 48 kHz. A square wave's RMS equals
        // its peak, so one amplitude sets both readings. The channel is ignored, so L = R and the
        // side signal is zero.
        rig.feed (n, [=] (long long i, int) { return (i / 24) % 2 == 0 ? amplitude : -amplitude; });
    }
}

TEST (MeterRender, SilentBarsAreEmpty)
{
    MeterTestRig rig;
    rig.feedSilence (8192);
    rig.frames (2);
    const auto image = TestSupport::paintComponent (rig.meter, barsW, barsH);
    TestSupport::saveImage (onPanel (image), "meter_bars_silent");

    // The rows run from the clip cap (y 2) to just above the 3 px gap at the bottom (y 217), so a
    // stray cap or a sliver of fill would be found.
    for (int x : { lx, rx, mx, sx })
        for (int y : { 2, 8, 60, 150, 217 })
            EXPECT_TRUE (pixelIs (image, x, y, track)) << "bar at x " << x;
}

TEST (MeterRender, BarsFillToTheTopAboveZeroAndClipCapsFade)
{
    MeterTestRig rig;
    feedSquare (rig, 2.0f, 8192);   // +6 dBFS, peak and RMS
    rig.frames (1);
    // 20 log10 (2) = 6.02 dB, just over the limit.
    ASSERT_GT (rig.state().rmsDb[0], 6.0f);
    ASSERT_EQ (rig.state().clipLevel[0], 1.0f);

    auto image = TestSupport::paintComponent (rig.meter, barsW, barsH);
    TestSupport::saveImage (onPanel (image), "meter_bars_clipping");

    for (int x : { lx, rx })
    {
        EXPECT_TRUE (pixelIs (image, x, 2, Palette::bad)) << "clip cap at x " << x;
        EXPECT_GT (image.getPixelAt (x, 7).getRed(), 200) << "fill reaches the top at x " << x;   // warn .. bad
        EXPECT_TRUE (pixelIs (image, x, 200, Palette::good)) << "gradient bottom at x " << x;
        EXPECT_TRUE (pixelIs (image, x, 219, track)) << "fill stops 3 px above the bottom at x " << x;
    }
    EXPECT_GT (image.getPixelAt (mx, 100).getRed(), 150);   // M: the light sum bar
    EXPECT_TRUE (pixelIs (image, sx, 100, track));          // S of L = R: empty
    // The M bar must have the same colour at cap height as at mid height, within 2.
    EXPECT_TRUE (pixelIs (image, mx, 2, image.getPixelAt (mx, 100), 2)) << "only channel bars have a clip cap";

    // The signal stops: the fill goes at once, the cap stays while the clip level fades.
    rig.feedSilence (8192);
    rig.frames (1);
    image = TestSupport::paintComponent (rig.meter, barsW, barsH);
    EXPECT_TRUE (pixelIs (image, lx, 100, track));
    EXPECT_TRUE (pixelIs (image, lx, 2, Palette::bad));

    // With the frame already run after the signal stopped, this makes 84.
    rig.frames (83);   // 84 frames after the last clipping frame
    ASSERT_EQ (rig.state().clipLevel[0], 0.0f);
    image = TestSupport::paintComponent (rig.meter, barsW, barsH);
    TestSupport::saveImage (onPanel (image), "meter_bars_after_clip");
    EXPECT_TRUE (pixelIs (image, lx, 2, track));
    // The hold mark has fallen 0.4 dB per frame from +6 dB and is white now that the bar no longer clips.
    const float hold = rig.state().peakHoldDb[0];
    // The scale puts 60 dB over 221 rows with 0 dB at the top. A fall of 84 x 0.4 = 33.6 dB from
    // 6.02 leaves about -27.6 dB, which is row 102.
    const int holdY = juce::roundToInt (-hold / 60.0f * 221.0f);
    EXPECT_TRUE (pixelIs (image, lx, holdY, Palette::textHi, 40)) << "hold " << hold;
}

TEST (MeterRender, OneMeterStandsAloneAndCentred)
{
    MeterTestRig rig;
    rig.set ("channelMode", 3.0f);   // Left
    // Amplitude 0.5 is -6 dB, about 22 rows below the top, so y 120 lies well inside the fill.
    feedSquare (rig, 0.5f, 8192);
    rig.frames (1);
    const auto image = TestSupport::paintComponent (rig.meter, barsW, barsH);
    TestSupport::saveImage (onPanel (image), "meter_bars_left");
    // One bar, 32 px wide, centred in the region 40..276: 142..174.
    EXPECT_FALSE (pixelIs (image, 158, 120, track, 2));
    EXPECT_TRUE (pixelIs (image, lx, 120, juce::Colours::transparentBlack, 2));
    EXPECT_TRUE (pixelIs (image, 200, 120, juce::Colours::transparentBlack, 2));
}

TEST (MeterRender, LoudnessControlsShowFromFourHundredThirtyPixels)
{
    MeterTestRig rig;
    juce::ComboBox* box = nullptr;
    juce::TextButton* reset = nullptr;
    // The controls are found by type among the meter's children, so a second combo box or text
    // button would replace the first one found here.
    for (auto* child : rig.meter.getChildren())
    {
        if (auto* b = dynamic_cast<juce::ComboBox*> (child)) box = b;
        if (auto* t = dynamic_cast<juce::TextButton*> (child)) reset = t;
    }
    ASSERT_NE (box, nullptr);
    ASSERT_NE (reset, nullptr);
    EXPECT_EQ (reset->getButtonText(), "RESET");
    EXPECT_EQ (box->getNumItems(), 10);
    EXPECT_EQ (box->getItemText (7), "Club / DJ");

    struct Case { int h; bool visible; };
    // 429 and 430 straddle the threshold, and 239 checks that the controls hide again after being
    // shown. 498 must stay last, because the bounds checked below belong to that height.
    for (auto c : { Case { 429, false }, Case { 430, true }, Case { 239, false }, Case { 498, true } })
    {
        rig.meter.setSize (276, c.h);
        EXPECT_EQ (box->isVisible(), c.visible) << c.h;
        EXPECT_EQ (reset->isVisible(), c.visible) << c.h;
    }
    // The button ends at the right edge (214 + 62 = 276), and the box ends 6 px before it (104 +
    // 104 = 208).
    EXPECT_EQ (reset->getBounds(), juce::Rectangle<int> (214, 350, 62, 22));
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (104, 350, 104, 22));

    // The box follows "loudTarget" (item id = choice index + 1).
    rig.set ("loudTarget", 7.0f);
    // Choice 7 is the entry "Club / DJ" read above by index. Ids start at 1 because a ComboBox
    // uses 0 for no selection.
    EXPECT_EQ (box->getSelectedId(), 8);
}

TEST (MeterRender, FullLayoutWithSignal)
{
    MeterTestRig rig;
    rig.set ("vuRef", -18.0f);
    rig.set ("meterScale", 1.0f);   // K-20
    // Four seconds give the integrated loudness many 400 ms blocks. The channels differ in level
    // and in their second tone (3100 Hz left, 6200 Hz right), so the side signal is not silent.
    rig.feed (48000 * 4, [] (long long n, int c) {
        const double t = (double) n / 48000.0;
        return (c == 0 ? 0.25f : 0.18f) * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * t)
             + 0.02f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 3100.0 * t * (c + 1));
    });
    rig.frames (200);
    const auto image = TestSupport::paintComponent (rig.meter, 276, 498);
    TestSupport::saveImage (onPanel (image), "meter_full_layout");
    // The VU row has its panel background; the bars and the loudness rows are drawn.
    EXPECT_GT (image.getPixelAt (10, 40).getAlpha(), 200);
    EXPECT_FALSE (pixelIs (image, lx, 300, track, 2));
    EXPECT_EQ (rig.state().meterCount, 2);
    // The left tone alone has an RMS of about -15 dBFS (0.25 / sqrt 2), far above this bound.
    EXPECT_GT (rig.state().loudness.integratedLufs, -30.0f);
}
