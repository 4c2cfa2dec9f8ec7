#include <gtest/gtest.h>

#include "engine/KaveloAudioProcessor.h"
#include "look/Palette.h"
#include "tests/support/TestSupport.h"
#include "views/scope/ScopeComponent.h"
#include "views/shared/SignalRules.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{
    class ScopeView : public ::testing::Test
    {
    protected:
        KaveloAudioProcessor processor;
        std::unique_ptr<ScopeComponent> scope;

        void SetUp() override
        {
            processor.prepareToPlay (48000.0, 512);
            scope = std::make_unique<ScopeComponent> (processor);
        }

        void set (const char* id, float value)
        {
            auto* param = processor.parameters.getParameter (id);
            param->setValueNotifyingHost (param->convertTo0to1 (value));
        }

        void write (const std::vector<float>& samples)
        {
            processor.captureRing.write (samples.data(), nullptr, (int) samples.size());
        }

        void writeConstant (float value, int count) { write (std::vector<float> ((size_t) count, value)); }

        // Sampled 0.37 samples off the zero crossings, so no sample is (nearly) zero.
        void writeSine (double hz, float amplitude, int count, int firstIndex = 0)
        {
            std::vector<float> s ((size_t) count);
            for (int i = 0; i < count; ++i)
                s[(size_t) i] = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (firstIndex + i + 0.37) / 48000.0);
            write (s);
        }

        juce::Image paint() { return TestSupport::paintComponent (*scope, scope->getWidth(), scope->getHeight()); }

        // Free-run scrolling on a 244 x 134 component: a 200 x 100 plot and 1200 samples,
        // so every column takes exactly 6 samples.
        void startScrolling (bool peakHistory = false)
        {
            set ("scopeFree", 1.0f);
            set ("scopeMs", 25.0f);
            set ("scopePeakHist", peakHistory ? 1.0f : 0.0f);
            scope->setBounds (0, 0, 244, 134);
            scope->updateFrame();   // makes the image; no column yet
        }
    };

    /** The x positions inside the area where two images differ. */
    std::vector<int> differingColumns (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        std::vector<int> columns;
        for (int x = area.getX(); x < area.getRight(); ++x)
            for (int y = area.getY(); y < area.getBottom(); ++y)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                {
                    columns.push_back (x);
                    break;
                }
        return columns;
    }

    bool sameImages (const juce::Image& a, const juce::Image& b)
    {
        if (a.getBounds() != b.getBounds())
            return false;
        return differingColumns (a, b, a.getBounds()).empty();
    }

    float level (const juce::Image& image, int x, int y)
    {
        const auto c = image.getPixelAt (x, y);
        return (float) c.getRed() + (float) c.getGreen() + (float) c.getBlue();
    }
}

TEST_F (ScopeView, NewestColumnIsDrawnAtTheRightEdge)
{
    startScrolling();
    const auto plot = scope->getPlotArea();
    ASSERT_EQ (plot, juce::Rectangle<int> (10, 10, 200, 100));
    ASSERT_TRUE (scope->isScrolling());

    writeConstant (0.0f, 1200);     // one image width of silence
    scope->updateFrame();
    EXPECT_EQ (scope->getWriteColumn(), 0);
    const auto silent = paint();

    writeConstant (0.8f, 6);        // one loud column
    scope->updateFrame();
    EXPECT_EQ (scope->getWriteColumn(), 1);
    const auto loud = paint();
    EXPECT_EQ (differingColumns (silent, loud, plot), std::vector<int> { 209 });

    writeConstant (0.0f, 9);        // one and a half columns: one now, half kept
    scope->updateFrame();
    EXPECT_EQ (scope->getWriteColumn(), 2);
    EXPECT_DOUBLE_EQ (scope->getPendingSamples(), 3.0);
    const auto moved = paint();
    EXPECT_EQ (differingColumns (silent, moved, plot), std::vector<int> { 208 });

    TestSupport::saveImage (moved, "scope-newest-column");
}

TEST_F (ScopeView, PeakHistoryStripSitsAboveTheImageAndTheGridFollowsTheImage)
{
    startScrolling (true);
    const auto& image = scope->getScopeImage();
    ASSERT_EQ (image.getWidth(), 200);
    ASSERT_EQ (image.getHeight(), 76);      // 100 rows less a 24-row strip

    writeSine (100.0, 0.9f, 600);           // the newest 100 columns; the older half stays empty
    scope->updateFrame();
    ASSERT_EQ (scope->getWriteColumn(), 100);
    const auto picture = paint();
    TestSupport::saveImage (picture, "scope-peak-strip");

    // The image is drawn from row 34: its opaque pixels appear unchanged one for one.
    int opaque = 0;
    for (int c = 0; c < 100; ++c)
        for (int r = 0; r < 76; ++r)
        {
            const auto p = image.getPixelAt (c, r);
            if (p.getAlpha() == 255)
            {
                ++opaque;
                ASSERT_EQ (picture.getPixelAt (110 + c, 34 + r).getARGB(), p.getARGB()) << "column " << c << ", row " << r;
            }
        }
    EXPECT_GT (opaque, 1000);

    // Nothing of the bars above the image; the strip's low band (red) line is in rows 10..33.
    for (int c = 0; c < 100; ++c)
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ (image.getPixelAt (c, r).getAlpha(), 0) << "column " << c << ", row " << r;

    bool redInStrip = false;
    for (int y = 10; y < 34 && ! redInStrip; ++y)
        for (int x = 110; x < 210 && ! redInStrip; ++x)
        {
            const auto p = picture.getPixelAt (x, y);
            redInStrip = p.getRed() > 150 && p.getRed() > p.getGreen() + 80;
        }
    EXPECT_TRUE (redInStrip);

    // In the empty older half the grid shows: its 0 line at the image's centre row
    // (34 + 76 / 2 = 72), not at the plot's (60), and the separator at row 34.
    EXPECT_GT (level (picture, 50, 72), level (picture, 50, 71) + 10.0f);
    EXPECT_GT (level (picture, 50, 72), level (picture, 50, 73) + 10.0f);
    EXPECT_NEAR (level (picture, 50, 60), level (picture, 50, 61), 3.0f);
    EXPECT_GT (level (picture, 50, 34), level (picture, 50, 36) + 10.0f);
}

TEST_F (ScopeView, TriggeredTraceStartsAtARisingCrossingAndStandsStill)
{
    set ("scopeMs", 50.0f);                 // 2400 samples: the trace on a 1300 px component
    scope->setBounds (0, 0, 1300, 300);
    writeSine (1000.0, 0.7f, 48000);
    scope->updateFrame();
    ASSERT_FALSE (scope->isScrolling());
    ASSERT_EQ (scope->getSampleCount(), 2400);

    const float* d = scope->getDisplaySamples();
    const float firstStep = 0.7f * (float) std::sin (2.0 * juce::MathConstants<double>::pi / 48.0);
    EXPECT_GT (d[0], 0.0f);
    EXPECT_LE (d[0], firstStep + 1e-6f);
    EXPECT_LE (d[47], 0.0f);                // the sample before the next period's crossing

    const std::vector<float> first (d, d + 2400);
    writeSine (1000.0, 0.7f, 500, 48000);   // a frame later
    scope->updateFrame();
    for (int j = 0; j < 2400; j += 37)
        EXPECT_NEAR (d[j], first[(size_t) j], 1e-4f) << j;

    TestSupport::saveImage (paint(), "scope-triggered-sine");
}

TEST_F (ScopeView, TriggeredTraceKeepsOnlyTheFocusedBand)
{
    set ("scopeMs", 50.0f);
    scope->setBounds (0, 0, 1300, 300);
    writeSine (1000.0, 0.7f, 48000);

    struct Case { int focus; bool low, mid, high; };
    const Case cases[] { { 0, true, true, true }, { 1, true, false, false }, { 2, false, true, false }, { 3, false, false, true } };

    for (const auto& c : cases)
    {
        set ("focus", (float) c.focus);
        scope->updateFrame();
        const float* d = scope->getDisplaySamples();
        const float* bands[] { scope->getLowBand(), scope->getMidBand(), scope->getHighBand() };
        const bool kept[] { c.low, c.mid, c.high };

        float peak[3] {};
        for (int j = 0; j < 2400; ++j)
        {
            const float sum = bands[0][j] + bands[1][j] + bands[2][j];
            for (int b = 0; b < 3; ++b)
                peak[b] = std::max (peak[b], std::abs (bands[b][j]));
            if (c.focus == 0)
                ASSERT_NEAR (d[j], sum, 1e-5f) << j;       // the bands add up to the signal
            else
                ASSERT_EQ (d[j], bands[c.focus - 1][j]) << "focus " << c.focus << ", sample " << j;
        }
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ (peak[b] > 0.01f, kept[b]) << "focus " << c.focus << ", band " << b;
    }
}

TEST_F (ScopeView, TriggeredFocusBandStartsSettled)
{
    // A 100 Hz tone that has run for a second: the trace's low band must be the band of
    // the running signal from its first sample on, not the filters' step from rest (which
    // shows 0.0001 at the left edge where the running band is -0.313).
    set ("scopeMs", 50.0f);
    set ("focus", 1.0f);
    scope->setBounds (0, 0, 1300, 300);
    writeSine (100.0, 0.8f, 48000);
    scope->updateFrame();
    ASSERT_FALSE (scope->isScrolling());

    std::vector<float> running (48000);
    auto split = BandSplit::forRate (48000.0);
    for (int i = 0; i < 48000; ++i)
        running[(size_t) i] = split.process (0.8f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 100.0 * (i + 0.37) / 48000.0)).low;

    // The copy's oldest 2048 samples before the span begin at 43552; the sine first rises
    // through zero there at 43680 (91 periods of 480 samples).
    const int first = 43680;
    const float* d = scope->getDisplaySamples();
    for (int j = 0; j < 2400; ++j)
    {
        ASSERT_NEAR (d[j], running[(size_t) (first + j)], 1e-4f) << "sample " << j;
        ASSERT_EQ (scope->getLowBand()[j], d[j]) << "sample " << j;
    }
    EXPECT_NEAR (d[0], -0.313f, 0.01f);
}

TEST_F (ScopeView, FreezeKeepsThePictureAndNeverDrawsTheFrozenTime)
{
    startScrolling();
    writeSine (200.0, 0.5f, 600);
    scope->updateFrame();
    const int column = scope->getWriteColumn();
    const auto before = scope->getScopeImage().createCopy();

    set ("scopeFreeze", 1.0f);
    writeConstant (0.9f, 600);
    scope->updateFrame();
    set ("scopeFreeze", 0.0f);
    scope->updateFrame();
    EXPECT_EQ (scope->getWriteColumn(), column);
    EXPECT_TRUE (sameImages (before, scope->getScopeImage()));

    writeConstant (0.9f, 6);
    scope->updateFrame();
    EXPECT_EQ (scope->getWriteColumn(), column + 1);
}

TEST_F (ScopeView, SpanAndSizeChangesStartAnEmptyImage)
{
    startScrolling();
    writeSine (200.0, 0.5f, 900);
    scope->updateFrame();
    ASSERT_EQ (scope->getWriteColumn(), 150);

    auto emptyImage = [this]
    {
        const auto& image = scope->getScopeImage();
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;
        return true;
    };

    set ("scopeMs", 50.0f);                 // a new span: same image, cleared
    scope->updateFrame();
    EXPECT_EQ (scope->getWriteColumn(), 0);
    EXPECT_EQ (scope->getScopeImage().getHeight(), 100);
    EXPECT_TRUE (emptyImage());

    writeSine (200.0, 0.5f, 1200);
    scope->updateFrame();
    EXPECT_EQ (scope->getWriteColumn(), 100);

    set ("scopePeakHist", 1.0f);            // the strip takes 24 rows: a new, empty image
    scope->updateFrame();
    EXPECT_EQ (scope->getScopeImage().getHeight(), 76);
    EXPECT_EQ (scope->getWriteColumn(), 0);
    EXPECT_TRUE (emptyImage());
    EXPECT_EQ (scope->getPeakHistory().size(), 200u);
}

TEST_F (ScopeView, ScrollingWithAnEmptyPlotDrawsNothingInIt)
{
    // A component whose plot has no width or no height, as the compact strip can make it:
    // after a triggered frame of a loud sine the scrolling view must not draw the old trace.
    struct Case { int width, height; };
    const Case cases[] { { 44, 300 }, { 600, 34 }, { 20, 20 } };

    for (const auto& c : cases)
    {
        set ("scopeMs", 50.0f);
        scope = std::make_unique<ScopeComponent> (processor);
        scope->setBounds (0, 0, 1300, 300);
        writeSine (1000.0, 0.9f, 4800);
        scope->updateFrame();
        ASSERT_FALSE (scope->isScrolling());

        scope->setBounds (0, 0, c.width, c.height);
        scope->updateFrame();
        ASSERT_TRUE (scope->isScrolling()) << c.width << " x " << c.height;
        const auto afterTrace = paint();

        ScopeComponent fresh (processor);
        fresh.setBounds (0, 0, c.width, c.height);
        fresh.updateFrame();
        const auto neverTraced = TestSupport::paintComponent (fresh, c.width, c.height);

        EXPECT_TRUE (sameImages (afterTrace, neverTraced)) << c.width << " x " << c.height;
    }
}

TEST_F (ScopeView, StaticColourDrawsColumnsInShadesOfTheFlatColour)
{
    set ("scopeColorMode", 1.0f);           // Multi-Band: a loud constant would be red
    set ("staticColor", 1.0f);
    startScrolling();
    writeConstant (0.8f, 60);
    scope->updateFrame();

    const auto flat = Palette::flat();
    const auto pixel = scope->getScopeImage().getPixelAt (5, 50);
    ASSERT_EQ (pixel.getAlpha(), 255);
    EXPECT_NEAR (pixel.getHue(), flat.getHue(), 0.02f);
    EXPECT_NEAR (pixel.getSaturation(), flat.getSaturation(), 0.03f);
}

TEST_F (ScopeView, FrozenTraceTakesANewColourModeButKeepsItsSamples)
{
    set ("scopeMs", 50.0f);
    set ("scopeColorMode", 1.0f);
    scope->setBounds (0, 0, 1300, 300);
    writeSine (1000.0, 0.7f, 48000);
    scope->updateFrame();
    const std::vector<float> shown (scope->getDisplaySamples(), scope->getDisplaySamples() + 2400);
    const auto multiBand = paint();

    set ("scopeFreeze", 1.0f);
    set ("scopeColorMode", 0.0f);           // Static
    writeSine (440.0, 0.3f, 4800);
    scope->updateFrame();
    const auto recoloured = paint();

    EXPECT_FALSE (sameImages (multiBand, recoloured));
    EXPECT_EQ (std::vector<float> (scope->getDisplaySamples(), scope->getDisplaySamples() + 2400), shown);
}
