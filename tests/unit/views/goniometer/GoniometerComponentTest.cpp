#include <gtest/gtest.h>

#include "engine/KaveloAudioProcessor.h"
#include "look/Palette.h"
#include "tests/support/TestSupport.h"
#include "views/goniometer/CorrelationBarLayout.h"
#include "views/goniometer/GoniometerComponent.h"
#include "views/goniometer/GoniometerLayout.h"
#include "views/shared/SignalRules.h"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
    constexpr int block = GoniometerComponent::blockSize;
    constexpr double twoPi = 2.0 * 3.14159265358979323846;

    // The view at its default size in the full layout: a 216 x 155 scope image at (24, 18).
    constexpr int viewWidth = 322, viewHeight = 191;

    class GoniometerView : public ::testing::Test
    {
    protected:
        KaveloAudioProcessor processor;
        std::unique_ptr<GoniometerComponent> gonio;

        void SetUp() override
        {
            processor.prepareToPlay (48000.0, 512);
            gonio = std::make_unique<GoniometerComponent> (processor);
            gonio->setBounds (0, 0, viewWidth, viewHeight);
            set ("gonioGain", 1.0f);
            set ("gonioPersist", 0.0f);
        }

        void set (const char* id, float value)
        {
            auto* param = processor.parameters.getParameter (id);
            param->setValueNotifyingHost (param->convertTo0to1 (value));
        }

        void write (const std::vector<float>& left, const std::vector<float>& right)
        {
            processor.captureRing.write (left.data(), right.data(), (int) left.size());
        }

        static std::vector<float> sine (double hz, float amplitude, int count, double phase = 0.3)
        {
            std::vector<float> s ((size_t) count);
            for (int i = 0; i < count; ++i)
                s[(size_t) i] = amplitude * (float) std::sin (twoPi * hz * (i + phase) / 48000.0);
            return s;
        }

        static std::vector<float> scaled (std::vector<float> s, float factor)
        {
            for (auto& x : s)
                x *= factor;
            return s;
        }

        juce::Image paint() { return TestSupport::paintComponent (*gonio, viewWidth, viewHeight); }

        // The persistence image's pixels that hold anything.
        static std::vector<juce::Point<int>> litPixels (const juce::Image& image)
        {
            std::vector<juce::Point<int>> lit;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (image.getPixelAt (x, y).getAlpha() != 0)
                        lit.push_back ({ x, y });
            return lit;
        }
    };

    // The clip colour (0xFFE4595B), give or take the rounding of many blended dots; the
    // Classic map's violets and whites all carry far more blue.
    bool isBad (juce::Colour c)
    {
        return c.getRed() > 150 && c.getRed() - c.getGreen() > 80 && c.getRed() - c.getBlue() > 80;
    }
}

TEST_F (GoniometerView, CorrelationApproachesItsValueByTheSmoothingSequence)
{
    const auto s = sine (375.0, 0.5f, block);   // 16 whole periods in the block
    write (s, s);

    for (int n = 1; n <= 5; ++n)
    {
        gonio->updateFrame();
        EXPECT_NEAR (gonio->getCorrelation(), 1.0f - std::pow (0.8f, (float) n), 1.0e-5f) << "frame " << n;
    }

    write (s, scaled (s, -1.0f));
    const float before = gonio->getCorrelation();
    gonio->updateFrame();
    EXPECT_NEAR (gonio->getCorrelation(), before + (-1.0f - before) * 0.2f, 1.0e-5f);
}

TEST_F (GoniometerView, NanAndInfiniteSamplesReadAsSilence)
{
    set ("gonioMode", 2.0f);   // Polar Level: the bins see every pair
    auto left = sine (375.0, 0.5f, block);
    auto right = left;
    left[100] = std::numeric_limits<float>::quiet_NaN();
    right[700] = std::numeric_limits<float>::infinity();
    left[1500] = right[1500] = -std::numeric_limits<float>::infinity();
    write (left, right);

    gonio->updateFrame();
    paint();   // the first paint in a mode clears the bins
    for (int frame = 0; frame < 30; ++frame)
        gonio->updateFrame();
    paint();

    EXPECT_NEAR (gonio->getCorrelation(), 1.0f, 0.01f);
    EXPECT_EQ (gonio->getLeftSamples()[100], 0.0f);
    EXPECT_EQ (gonio->getRightSamples()[700], 0.0f);

    const auto& bins = gonio->getPolarLevels();
    for (int b = 0; b < PolarLevels::numBins; ++b)
    {
        EXPECT_TRUE (std::isfinite (bins[b]) && bins[b] >= 0.0f && bins[b] <= 1.0f) << "bin " << b;
        if (b == 90 || b == 179)
        {
            EXPECT_GT (bins[b], 0.5f) << "bin " << b;
        }
        else if (b != 22 && b != 67 && b != 112 && b != 157)   // a pair with one side read as 0
        {
            EXPECT_EQ (bins[b], 0.0f) << "bin " << b;
        }
    }
}

TEST_F (GoniometerView, NanInsideTheWarmUpDoesNotPoisonTheFocusBand)
{
    set ("focus", 2.0f);
    auto left = sine (800.0, 0.5f, block + 4000);
    auto right = left;
    left[left.size() - (size_t) block - 50] = std::numeric_limits<float>::quiet_NaN();   // in the warm-up
    right[right.size() - 10] = std::numeric_limits<float>::infinity();                   // in the block
    write (left, right);
    gonio->updateFrame();

    float loudest = 0.0f;
    for (int i = 0; i < block; ++i)
    {
        ASSERT_TRUE (std::isfinite (gonio->getLeftSamples()[i]) && std::isfinite (gonio->getRightSamples()[i])) << i;
        loudest = std::max (loudest, std::abs (gonio->getLeftSamples()[i]));
    }
    EXPECT_GT (loudest, 0.2f);   // the band is there, not silenced
    EXPECT_TRUE (std::isfinite (gonio->getCorrelation()));
}

TEST_F (GoniometerView, FocusBandStartsSettledThanksToTheWarmUp)
{
    // A 100 Hz tone that has run for a second: the block's low band must match the band of
    // the running signal from its first sample, not start with the filters' step from 0.
    set ("focus", 1.0f);
    const auto s = sine (100.0, 0.8f, 48000, 0.0);
    write (s, s);
    gonio->updateFrame();

    auto split = BandSplit::forRate (48000.0);
    std::vector<float> running (s.size());
    for (size_t i = 0; i < s.size(); ++i)
        running[i] = split.processFocus (s[i], 1);

    const size_t first = s.size() - (size_t) block;
    for (int i = 0; i < block; i += 64)
        EXPECT_NEAR (gonio->getLeftSamples()[i], running[first + (size_t) i], 1.0e-4f) << "sample " << i;
}

TEST_F (GoniometerView, PointsLieOnTheAxisOfTheirStereoPicture)
{
    struct Row { const char* name; float leftGain, rightGain; int mode; };
    const Row rows[] = {
        { "identical, Lissajous: on the vertical axis",        1.0f, 1.0f, 0 },
        { "identical, Polar Sample",                           1.0f, 1.0f, 1 },
        { "inverted, Lissajous: on the horizontal axis",       1.0f, -1.0f, 0 },
        { "inverted, Polar Sample",                            1.0f, -1.0f, 1 },
        { "left alone, Lissajous: on the L diagonal",          1.0f, 0.0f, 0 },
        { "left alone, Polar Sample",                          1.0f, 0.0f, 1 },
    };

    // Image centre (108, 77.5); a constant sample pair of +0.4 and one of -0.4.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        set ("gonioMode", (float) row.mode);

        for (const float sign : { 1.0f, -1.0f })
        {
            const std::vector<float> l ((size_t) block, sign * 0.4f * row.leftGain);
            const std::vector<float> r ((size_t) block, sign * 0.4f * row.rightGain);
            write (l, r);
            gonio = std::make_unique<GoniometerComponent> (processor);   // a clean image
            gonio->setBounds (0, 0, viewWidth, viewHeight);
            gonio->updateFrame();
            paint();

            const auto lit = litPixels (gonio->getPersistenceImage());
            ASSERT_FALSE (lit.empty());

            for (const auto& p : lit)
            {
                const float dx = (float) p.x + 0.5f - 108.0f, dy = 77.5f - ((float) p.y + 0.5f);   // up is +
                if (row.rightGain == row.leftGain)
                {
                    EXPECT_LE (std::abs (dx), 1.0f);
                    EXPECT_GT (dy * sign, 1.0f);           // positive above the centre
                }
                else if (row.rightGain == -row.leftGain)
                {
                    EXPECT_LE (std::abs (dy), 1.0f);
                    EXPECT_LT (dx * sign, -1.0f);          // more left than right: the "+S" side
                }
                else
                {
                    EXPECT_LE (std::abs (dx + dy), 2.0f);  // on the upper-left / lower-right diagonal
                    EXPECT_LT (dx * sign, -1.0f);
                }
            }
        }
    }
}

TEST_F (GoniometerView, PolarLevelBinsOfIdenticalAndInvertedSignals)
{
    set ("gonioMode", 2.0f);
    const auto s = sine (375.0, 0.5f, block);

    for (const bool inverted : { false, true })
    {
        write (s, scaled (s, inverted ? -1.0f : 1.0f));
        gonio->updateFrame();
        paint();                    // the first paint in this mode clears the bins
        for (int i = 0; i < 40; ++i)
            gonio->updateFrame();   // and the old picture decays away

        const auto& bins = gonio->getPolarLevels();
        const int a = inverted ? 45 : 90, b = inverted ? 135 : 179;
        for (int bin = 0; bin < PolarLevels::numBins; ++bin)
        {
            if (bin == a || bin == b)
                EXPECT_NEAR (bins[bin], 0.5f * std::sqrt (2.0f), 0.01f) << "bin " << bin;
            else
                EXPECT_LT (bins[bin], 1.0e-6f) << "bin " << bin << (inverted ? " inverted" : " identical");
        }

        // The spokes: up and down the mid axis, or left and right along the side axis
        // (bins 179 and 135 start 2 degrees before straight down and right).
        paint();
        const auto lit = litPixels (gonio->getPersistenceImage());
        ASSERT_GT (lit.size(), 100u);
        for (const auto& p : lit)
        {
            const float dx = (float) p.x + 0.5f - 108.0f, dy = 77.5f - ((float) p.y + 0.5f);
            EXPECT_LE (std::abs (inverted ? dy : dx), 4.0f) << p.x << ", " << p.y;
            EXPECT_LE (std::hypot (dx, dy), 0.5f * std::sqrt (2.0f) * 155.0f * 0.46f + 2.0f);
        }
    }
}

TEST_F (GoniometerView, GainPushesPairsIntoTheClipColourAndOntoTheRim)
{
    set ("gonioMode", 0.0f);
    set ("gonioGain", 2.0f);
    // 0.6 x 2 = 1.2 clips and lies beyond the rim (S = 1.2 x 0.70711 x 2 = 1.7): on the rim.
    write (std::vector<float> ((size_t) block, 0.6f), std::vector<float> ((size_t) block, -0.6f));
    gonio->updateFrame();
    paint();

    const auto& image = gonio->getPersistenceImage();
    const auto lit = litPixels (image);
    ASSERT_FALSE (lit.empty());

    const float rimLeft = 108.0f - 155.0f * 0.46f;   // cx - rad
    for (const auto& p : lit)
    {
        EXPECT_NEAR ((float) p.x, rimLeft, 1.0f);
        EXPECT_TRUE (isBad (image.getPixelAt (p.x, p.y))) << image.getPixelAt (p.x, p.y).toString();
    }

    // Just under the threshold after the gain: the colour map, not the clip colour.
    write (std::vector<float> ((size_t) block, 0.49f), std::vector<float> ((size_t) block, 0.49f));
    set ("gonioPersist", 0.0f);
    for (int i = 0; i < 30; ++i)
    {
        gonio->updateFrame();   // the rim dot fades away, frame by frame
        paint();
    }
    for (const auto& p : litPixels (image))
        EXPECT_FALSE (isBad (image.getPixelAt (p.x, p.y)));
}

TEST_F (GoniometerView, DotSizeOneDrawsPixelsAndLargerSizesCircles)
{
    set ("gonioMode", 0.0f);
    write (std::vector<float> ((size_t) block, 0.3f), std::vector<float> ((size_t) block, 0.1f));

    std::vector<size_t> counts;
    for (const float size : { 1.0f, 1.5f, 4.0f })
    {
        set ("gonioDotSize", size);
        set ("gonioMode", 1.0f);     // switch away and back: a clean image
        gonio->updateFrame();
        paint();
        set ("gonioMode", 0.0f);
        gonio->updateFrame();
        paint();
        counts.push_back (litPixels (gonio->getPersistenceImage()).size());
    }

    EXPECT_LE (counts[0], 4u);            // a 1 x 1 square: at most four anti-aliased pixels
    EXPECT_GT (counts[1], counts[0]);
    EXPECT_GT (counts[2], counts[1]);
}

TEST_F (GoniometerView, ModeSwitchClearsTheOldTraces)
{
    set ("gonioMode", 0.0f);
    set ("gonioPersist", 1.0f);
    write (std::vector<float> ((size_t) block, 0.4f), std::vector<float> ((size_t) block, 0.4f));
    gonio->updateFrame();
    paint();
    const auto before = litPixels (gonio->getPersistenceImage());
    ASSERT_FALSE (before.empty());

    // Silence in Polar Sample draws nothing: what is left after the switch would be the old trace.
    write (std::vector<float> ((size_t) block, 0.0f), std::vector<float> ((size_t) block, 0.0f));
    set ("gonioMode", 1.0f);
    gonio->updateFrame();
    paint();
    EXPECT_TRUE (litPixels (gonio->getPersistenceImage()).empty());
}

TEST_F (GoniometerView, TracesFadeAwayCompletely)
{
    // Wide material in Lissajous with large dots, then silence in the same mode (one dot
    // at the centre per pair): everything but the centre dot fades to clear.
    set ("gonioMode", 0.0f);
    set ("gonioDotSize", 4.0f);
    set ("gonioPersist", 0.5f);
    write (sine (375.0, 0.9f, block), sine (250.0, 0.9f, block, 5.0));
    for (int i = 0; i < 3; ++i)
    {
        gonio->updateFrame();
        paint();
    }
    ASSERT_GT (litPixels (gonio->getPersistenceImage()).size(), 500u);

    write (std::vector<float> ((size_t) block, 0.0f), std::vector<float> ((size_t) block, 0.0f));
    for (int i = 0; i < 60; ++i)
    {
        gonio->updateFrame();
        paint();
    }

    for (const auto& p : litPixels (gonio->getPersistenceImage()))
        EXPECT_TRUE (std::abs (p.x - 108) <= 3 && std::abs (p.y - 77) <= 3) << p.x << ", " << p.y;
}

TEST_F (GoniometerView, NegativeCorrelationBarAndReadout)
{
    // L = 1 throughout, R = +1 on 614 samples and -1 on the rest: a block correlation of
    // (2 x 614 - 2048) / 2048 = -0.4004; after 40 frames the shown value is -0.40.
    std::vector<float> left ((size_t) block, 0.5f), right ((size_t) block, -0.5f);
    for (size_t i = 0; i < 614; ++i)
        right[i * 3] = 0.5f;
    set ("gonioMode", 0.0f);
    write (left, right);
    for (int i = 0; i < 40; ++i)
        gonio->updateFrame();
    ASSERT_NEAR (gonio->getCorrelation(), -0.40f, 0.002f);

    const auto image = paint();
    TestSupport::saveImage (image, "goniometer-negative-correlation");

    // The bar: in the clip colour from the middle of the track (row 84.5) down to 20 % of
    // the track's 133 pixels (row 111.1), in the track's columns 300..305.
    for (int y = 87; y <= 109; ++y)
        EXPECT_TRUE (isBad (image.getPixelAt (303, y))) << "row " << y << ": " << image.getPixelAt (303, y).toString();
    for (const int y : { 40, 80, 116, 140 })
        EXPECT_FALSE (isBad (image.getPixelAt (303, y))) << "row " << y;

    // The readout "-0.40" right-aligned in the caption row (rows 157..178) ending at x 312,
    // drawn in the clip colour; "CORR" to its left in the dim text colour.
    const auto bar = CorrelationBarLayout::forArea (GoniometerLayout::forSize ((float) viewWidth, (float) viewHeight).correlation);
    int badText = 0, hiText = 0;
    for (int y = 157; y < 179; ++y)
        for (int x = 262; x < 312; ++x)
        {
            const auto c = image.getPixelAt (x, y);
            badText += isBad (c) ? 1 : 0;
            hiText += (c.getRed() > 200 && c.getGreen() > 200) ? 1 : 0;
        }
    EXPECT_GT (badText, 20);
    EXPECT_EQ (hiText, 0);
    EXPECT_EQ (correlationReadout (gonio->getCorrelation()), juce::String::fromUTF8 ("\xe2\x88\x92" "0.40"));
    EXPECT_FLOAT_EQ (bar.captionTop, 157.0f);
}

TEST_F (GoniometerView, PositiveCorrelationBarRisesInTheGoodColour)
{
    const auto s = sine (375.0, 0.5f, block);
    write (s, s);
    for (int i = 0; i < 40; ++i)
        gonio->updateFrame();

    const auto image = paint();
    const auto green = image.getPixelAt (303, 40);
    EXPECT_NEAR (green.getGreen(), Palette::good.getGreen(), 6);
    EXPECT_NEAR (green.getRed(), Palette::good.getRed(), 6);
    EXPECT_FALSE (isBad (image.getPixelAt (303, 100)));
}

TEST_F (GoniometerView, RendersEveryModeHeadless)
{
    // A busy stereo picture for a person to look at: two tones, partly correlated.
    const auto a = sine (220.0, 0.5f, block * 2);
    const auto b = sine (331.0, 0.3f, block * 2, 11.0);
    std::vector<float> left (a.size()), right (a.size());
    for (size_t i = 0; i < a.size(); ++i)
    {
        left[i] = a[i] + b[i];
        right[i] = a[i] - 0.5f * b[i];
    }
    write (left, right);
    set ("gonioPersist", 0.55f);
    set ("gonioDotSize", 1.5f);

    const char* names[] = { "lissajous", "polar-sample", "polar-level" };
    for (int mode = 0; mode < 3; ++mode)
    {
        set ("gonioMode", (float) mode);
        juce::Image image;
        for (int i = 0; i < 4; ++i)
        {
            gonio->updateFrame();
            image = paint();
        }
        TestSupport::saveImage (image, juce::String ("goniometer-") + names[mode]);

        int lit = 0;
        const auto scope = GoniometerLayout::forSize ((float) viewWidth, (float) viewHeight).scope.toNearestInt();
        for (int y = scope.getY(); y < scope.getBottom(); y += 2)
            for (int x = scope.getX(); x < scope.getRight(); x += 2)
                lit += image.getPixelAt (x, y).getBrightness() > 0.35f ? 1 : 0;
        EXPECT_GT (lit, 20) << names[mode];
    }
}

TEST_F (GoniometerView, TinyViewsPaintInEveryMode)
{
    // The compact strip's square and smaller: the scope shrinks to its 1 x 1 image.
    write (sine (375.0, 0.9f, block), sine (250.0, 0.9f, block, 5.0));
    set ("gonioDotSize", 4.0f);

    // Each paint stays inside the view's own area and shows its panel.
    for (const int size : { 60, 30, 10, 1 })
        for (int mode = 0; mode < 3; ++mode)
        {
            SCOPED_TRACE (testing::Message() << size << " px, mode " << mode);
            set ("gonioMode", (float) mode);
            TestSupport::SentinelFrame frame (size, size);
            gonio->setBounds (0, 0, size, size);
            gonio->updateFrame();
            frame.paint (*gonio);
            EXPECT_TRUE (frame.borderUntouched());
            EXPECT_GT (frame.paintedPixels(), size * size / 2);
        }
}
