#include <gtest/gtest.h>

#include "look/Palette.h"
#include "look/panels/PanelPainters.h"
#include "tests/unit/views/spectrum/FlatSpectrumFixture.h"

#include <cmath>
#include <vector>

namespace
{
    int brightness (juce::Colour c) { return c.getRed() + c.getGreen() + c.getBlue(); }

    bool isAccentLike (juce::Colour c)
    {
        return c.getBlue() > c.getGreen() + 40 && c.getRed() > c.getGreen() + 30;
    }

    juce::MouseEvent mouseAt (juce::Component& c, float x, float y)
    {
        const juce::Point<float> p (x, y);
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, {},
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, now, p, now, 1, false);
    }

    /** The spectrum on its flat -30 dB line, with the level it shows at 1 kHz. */
    class SpectrumRenderTest : public FlatSpectrumFixture
    {
    protected:
        void SetUp() override
        {
            FlatSpectrumFixture::SetUp();
            level = view.levelAtFrequency (1000.0f);
        }

        /** The first row from the top of the plot at column x brighter than the threshold. */
        static int firstBrightRow (const juce::Image& image, int x, int threshold, int fromY = 13)
        {
            for (int y = fromY; y < height - 22; ++y)
                if (brightness (image.getPixelAt (x, y)) > threshold)
                    return y;
            return -1;
        }

        int xOf (float hz) const { return juce::roundToInt (mapping.frequencyToX (hz)); }

        float level = 0.0f;
    };
}

TEST_F (SpectrumRenderTest, TheImpulseGivesAFlatSpectrum)
{
    EXPECT_NEAR (level, -30.0f, 0.1f);
    for (float hz : { 30.0f, 150.0f, 7000.0f, 19000.0f })
        EXPECT_NEAR (view.levelAtFrequency (hz), level, 0.01f) << hz;
}

// The panel background comes from the panel painter, pixel for pixel, wherever the
// spectrum draws nothing over it: the margins around the plot.
TEST_F (SpectrumRenderTest, BackgroundIsThePanelPainters)
{
    const auto image = paint ("spectrum-background");
    juce::Image expected (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (expected);
        drawPanelBackground (g, { 0.0f, 0.0f, (float) width, (float) height });
    }

    int compared = 0, different = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // (The line's 5 px glow and round caps reach 3 px past the plot's right edge.)
            const bool margin = y < 12 || y >= height - 3 || x < 2 || x >= width - 8;
            if (! margin)
                continue;
            ++compared;
            different += image.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
        }
    EXPECT_GT (compared, 10000);
    EXPECT_EQ (different, 0);
}

// Line mode with frequency colours: a bright line at the level's height, dark above it,
// a tinted fill below it, and a colour that changes along the axis.
TEST_F (SpectrumRenderTest, LineModeDrawsTheCurveAtItsLevel)
{
    const auto image = paint ("spectrum-line-spectral");
    const float lineY = mapping.dbToY (level);
    const auto background = image.getPixelAt (xOf (150.0f), juce::roundToInt (lineY) - 8);

    for (float hz : { 150.0f, 1500.0f, 7000.0f })
    {
        const int x = xOf (hz);
        const int row = firstBrightRow (image, x, 330);
        EXPECT_NEAR (row, lineY, 3.0f) << hz << " Hz";
        EXPECT_LT (brightness (image.getPixelAt (x, juce::roundToInt (lineY) - 8)), 90) << hz << " Hz";

        const auto fill = image.getPixelAt (x, juce::roundToInt (lineY) + 8);
        EXPECT_GT (brightness (fill), brightness (background) + 60) << hz << " Hz";
    }

    const auto left = image.getPixelAt (xOf (150.0f), firstBrightRow (image, xOf (150.0f), 330));
    const auto right = image.getPixelAt (xOf (7000.0f), firstBrightRow (image, xOf (7000.0f), 330));
    EXPECT_GT (std::abs (left.getHue() - right.getHue()), 0.1f) << left.toDisplayString (true) << " "
                                                                << right.toDisplayString (true);
}

// "staticColor" forces the flat colour even with frequency colours on.
TEST_F (SpectrumRenderTest, StaticColourDrawsTheLineInTheFlatColour)
{
    set ("staticColor", 1.0f);
    const auto image = paint ("spectrum-line-flat");
    const auto flat = Palette::flat();
    for (float hz : { 150.0f, 7000.0f })
    {
        const int x = xOf (hz);
        const int row = firstBrightRow (image, x, 500);
        ASSERT_GE (row, 0) << hz;
        // The line's centre pixel is the flat colour itself (within anti-aliasing).
        juce::Colour best;
        for (int y = row; y < row + 3; ++y)
            if (brightness (image.getPixelAt (x, y)) > brightness (best))
                best = image.getPixelAt (x, y);
        EXPECT_NEAR (best.getRed(), flat.getRed(), 30) << hz;
        EXPECT_NEAR (best.getBlue(), flat.getBlue(), 30) << hz;
        EXPECT_NEAR (row, mapping.dbToY (level), 3.0f) << hz;
    }
}

// Bars mode: solid bars from the level down to the bottom, nothing above them.
TEST_F (SpectrumRenderTest, BarModeDrawsSolidBarsUpToTheLevel)
{
    set ("specBands", 32.0f);
    const auto image = paint ("spectrum-bars-spectral");
    const float top = mapping.dbToY (level);
    const float bandWidth = mapping.area.getWidth() / 32.0f;

    for (int band : { 2, 15, 29 })
    {
        const int x = juce::roundToInt (mapping.area.getX() + bandWidth * (band + 0.5f));
        EXPECT_LT (brightness (image.getPixelAt (x, juce::roundToInt (top) - 4)), 90) << band;
        for (int dy : { 3, 40, 100 })
        {
            const int y = juce::roundToInt (top) + dy;
            if (y >= (int) mapping.area.getBottom())
                continue;
            EXPECT_GT (brightness (image.getPixelAt (x, y)), 250) << "band " << band << " dy " << dy;
        }
    }

    // Bars are opaque where the line's fill fades towards the bottom.
    set ("specBands", 0.0f);
    const auto line = paint ("spectrum-line-spectral-2");
    const int x = juce::roundToInt (mapping.area.getX() + bandWidth * 15.5f);
    const int y = juce::roundToInt (top) + 100;
    EXPECT_GT (brightness (image.getPixelAt (x, y)), brightness (line.getPixelAt (x, y)) + 100);
}

// The history line holds the level and falls 0.12 dB per frame while the curve drops away.
TEST_F (SpectrumRenderTest, HistoryLineFallsSlowlyAboveTheCurve)
{
    set ("specHistory", 1.0f);
    view.updateFrame();
    const std::vector<float> silence (fftLength, 0.0f);
    processor.captureRing.write (silence.data(), silence.data(), fftLength);
    for (int i = 0; i < 25; ++i)
        view.updateFrame();
    EXPECT_FLOAT_EQ (view.levelAtFrequency (1500.0f), -120.0f);

    const auto image = paint ("spectrum-history");
    const float heldY = mapping.dbToY (level - 25 * 0.12f);
    for (float hz : { 150.0f, 1500.0f, 7000.0f })
    {
        const int x = xOf (hz);
        EXPECT_NEAR (firstBrightRow (image, x, 200), heldY, 2.0f) << hz << " Hz";
        const auto c = image.getPixelAt (x, juce::roundToInt (heldY));
        EXPECT_NEAR (c.getRed(), c.getBlue(), 20) << "the history line is grey whatever the colouring";
    }
}

// Focus Low zooms the axis to 20 .. 250 Hz, where the minor table adds a line at 150 Hz.
TEST_F (SpectrumRenderTest, FocusZoomsTheAxisAndRefinesTheGrid)
{
    const auto lineAt150 = [this] (const juce::Image& image, const SpectrumMapping& m)
    {
        const int x = juce::roundToInt (m.frequencyToX (150.0f));
        return brightness (image.getPixelAt (x, 60)) - brightness (image.getPixelAt (x + 3, 60));
    };

    const auto full = paint ("spectrum-focus-full");
    EXPECT_LT (lineAt150 (full, mapping), 5);

    set ("focus", 1.0f);
    settle();
    auto low = mapping;
    low.highHz = 250.0f;
    const auto image = paint ("spectrum-focus-low");
    EXPECT_GT (lineAt150 (image, low), 10);
    EXPECT_NEAR (firstBrightRow (image, juce::roundToInt (low.frequencyToX (150.0f)) + 3, 330),
                 mapping.dbToY (level), 3.0f);
}

TEST_F (SpectrumRenderTest, HoverReadoutFollowsThePointer)
{
    const float hoverX = 300.0f;
    view.mouseMove (mouseAt (view, hoverX, 150.0f));
    auto image = paint ("spectrum-hover");

    // The pointer's line, the dot on the curve, and the box 12 px to the right, 28 .. 52 px down.
    const int lineY = juce::roundToInt (mapping.dbToY (level));
    EXPECT_GT (brightness (image.getPixelAt ((int) hoverX, lineY - 40)), 60);
    EXPECT_GT (brightness (image.getPixelAt ((int) hoverX, lineY)), 600);

    int boxLeft = -1;
    for (int x = (int) hoverX + 1; x < width && boxLeft < 0; ++x)
        if (isAccentLike (image.getPixelAt (x, 40)))
            boxLeft = x;
    EXPECT_NEAR (boxLeft, hoverX + 12.0f, 1.0f);

    const auto inside = image.getPixelAt ((int) hoverX + 15, 45);
    EXPECT_NEAR (inside.getRed(), 0x1B, 8);
    EXPECT_NEAR (inside.getBlue(), 0x24, 8);

    int bright = 0;
    for (int x = (int) hoverX + 21; x < (int) hoverX + 140; ++x)
        bright += brightness (image.getPixelAt (x, 40)) > 450 ? 1 : 0;
    EXPECT_GT (bright, 5) << "no readout text";

    // Near the right edge the box stays 2 px inside the plot.
    view.mouseMove (mouseAt (view, 820.0f, 150.0f));
    image = paint ("spectrum-hover-right");
    int boxRight = -1;
    for (int x = width - 1; x > 600 && boxRight < 0; --x)
        if (isAccentLike (image.getPixelAt (x, 40)))
            boxRight = x;
    EXPECT_NEAR (boxRight, mapping.area.getRight() - 2.0f, 1.0f);

    // Gone when the pointer leaves.
    view.mouseExit (mouseAt (view, -5.0f, -5.0f));
    image = paint ("spectrum-no-hover");
    EXPECT_FALSE (isAccentLike (image.getPixelAt ((int) boxRight, 40)));
}

// The readout's level is the drawn level: with a tilt of 3 dB per octave the flat line
// reads 6 dB higher at 4 kHz, two octaves above 1 kHz, and the readout's dot sits there.
TEST_F (SpectrumRenderTest, HoverReadoutTakesTheTiltOfTheDrawnLine)
{
    set ("tilt", 3.0f);
    for (int i = 0; i < 300; ++i)   // the tilt glides to its new value
        view.updateFrame();

    const float hoverX = mapping.frequencyToX (4000.0f);
    view.mouseMove (mouseAt (view, hoverX, 150.0f));
    const auto image = paint ("spectrum-hover-tilt");

    // The dot: the rows of textHi beside the pointer's line, below the readout's box.
    int top = -1, bottom = -1;
    for (int y = 56; y < height - 22; ++y)
        if (brightness (image.getPixelAt ((int) hoverX + 2, y)) > 600)
        {
            top = top < 0 ? y : top;
            bottom = y;
        }
    ASSERT_GE (top, 0) << "no dot";
    EXPECT_NEAR (0.5f * (float) (top + bottom + 1), mapping.dbToY (level + 6.0f), 2.0f);
}

TEST_F (SpectrumRenderTest, PianoStripAndItsToggle)
{
    // No toggle before it was drawn; then a click on it flips "specPiano".
    const juce::Point<float> toggle (19.0f, (float) height - 12.0f);
    view.mouseDown (mouseAt (view, toggle.x, toggle.y));
    EXPECT_LT (processor.getParameterValue ("specPiano"), 0.5f);

    paint ("spectrum-piano-off");
    view.mouseDown (mouseAt (view, toggle.x, toggle.y));
    EXPECT_GT (processor.getParameterValue ("specPiano"), 0.5f);
    view.mouseDown (mouseAt (view, 100.0f, 100.0f));
    EXPECT_GT (processor.getParameterValue ("specPiano"), 0.5f);

    view.updateFrame();
    const auto image = paint ("spectrum-piano-on");
    const int stripY = (int) mapping.area.getBottom() - 3;
    const auto whiteKey = image.getPixelAt (juce::roundToInt (mapping.noteToX (62.0f, 0.0f)), stripY);   // D4
    const auto blackKey = image.getPixelAt (juce::roundToInt (mapping.noteToX (61.0f, 0.0f)),
                                            (int) mapping.area.getBottom() - 12);                    // C#4
    EXPECT_GT (brightness (whiteKey), 500);
    EXPECT_LT (brightness (blackKey), 120);

    // Compact: no strip and no toggle, so the same click does nothing.
    view.compact = true;
    view.updateFrame();
    paint ("spectrum-compact");
    view.mouseDown (mouseAt (view, toggle.x, toggle.y));
    EXPECT_GT (processor.getParameterValue ("specPiano"), 0.5f);
}

// A component 52 px wide or less has an empty plot: a frame, a paint and a hover right on
// the plot's edge must stay inside every buffer (the sanitizer build watches them) and
// the paint inside the component's own area.
TEST_F (SpectrumRenderTest, EmptyPlotPaintsSafely)
{
    for (int w : { 52, 40, 0 })
    {
        view.setBounds (0, 0, w, 30);
        view.mouseMove (mouseAt (view, 40.0f, 20.0f));
        set ("specHistory", 1.0f);
        set ("specPiano", 1.0f);
        view.updateFrame();

        for (const float bands : { 0.0f, 12.0f })   // line, then bars
        {
            if (w == 0)
                continue;
            SCOPED_TRACE (testing::Message() << w << " px, bands " << bands);
            set ("specBands", bands);
            TestSupport::SentinelFrame frame (w, 30);
            frame.paint (view);
            EXPECT_TRUE (frame.borderUntouched());
            EXPECT_GT (frame.paintedPixels(), w * 30 / 2);   // the panel is there
        }
        set ("specBands", 0.0f);
    }
}
