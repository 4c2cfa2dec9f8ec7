/*
 * Checks the goniometer's number rules against tables of hand-worked values, without drawing
 * anything. Left and right samples go through a gain into a pair, whose mid and side then decide
 * the polar bin, the direction and the trace level. Correlation takes whole blocks instead, and
 * its smoothed value is passed back in for the next frame. The polar levels keep their bins
 * between updates, so the order of update calls matters in those tests. The layout tests follow a
 * view size down to the rectangles of the correlation bar.
 */
#include <gtest/gtest.h>

#include "views/goniometer/CorrelationBarLayout.h"
#include "views/goniometer/GoniometerLayout.h"
#include "views/goniometer/PolarLevels.h"
#include "views/goniometer/StereoCorrelation.h"
#include "views/goniometer/StereoPair.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    constexpr double twoPi = 2.0 * 3.14159265358979323846;
    // Whole periods matter: 2048 / 128 = 16, so the products of sine and cosine cancel over the
    // block and their correlation comes out as 0.
    constexpr int block = 2048;
    const float nanValue = std::numeric_limits<float>::quiet_NaN();
    const float infValue = std::numeric_limits<float>::infinity();

    struct Channels { std::vector<float> left, right; };

    // 16 whole periods of 128 samples in the block, sampled off the zero crossings.
    float sineAt (int i)   { return 0.7f * (float) std::sin (twoPi * (i + 0.3) / 128.0); }
    float cosineAt (int i) { return 0.7f * (float) std::cos (twoPi * (i + 0.3) / 128.0); }

    // Takes plain function pointers, so the lambdas passed to it must not capture anything.
    Channels make (float (*left) (int), float (*right) (int))
    {
        Channels c { std::vector<float> (block), std::vector<float> (block) };
        for (int i = 0; i < block; ++i)
        {
            c.left[(size_t) i] = left (i);
            c.right[(size_t) i] = right (i);
        }
        return c;
    }

    // R = 0.6 L + 0.8 N from two independent noise sources of equal power: correlation 0.6.
    Channels correlatedNoise()
    {
        juce::Random rng (20240611);
        Channels c { std::vector<float> (block), std::vector<float> (block) };
        for (size_t i = 0; i < (size_t) block; ++i)
        {
            const float l = rng.nextFloat() * 2.0f - 1.0f;
            const float n = rng.nextFloat() * 2.0f - 1.0f;
            c.left[i] = l;
            // The weights keep the right channel's power equal to the left's, as 0.36 + 0.64 = 1.
            // A finite block only comes near the ideal 0.6, which is why this case has the widest
            // tolerance.
            c.right[i] = 0.6f * l + 0.8f * n;
        }
        return c;
    }

    struct CorrelationCase
    {
        const char* name;
        Channels channels;
        float expected, tolerance;
    };

    // The two silent cases have no power in at least one channel, where a plain division would be
    // 0 / 0. They expect exactly 0, and a NaN would fail the comparison.
    std::vector<CorrelationCase> correlationCases()
    {
        return {
            { "identical",          make (sineAt, sineAt),                                  1.0f, 1.0e-6f },
            { "inverted",           make (sineAt, [] (int i) { return -sineAt (i); }),      -1.0f, 1.0e-6f },
            { "silent right",       make (sineAt, [] (int) { return 0.0f; }),               0.0f, 0.0f },
            { "silent both",        make ([] (int) { return 0.0f; }, [] (int) { return 0.0f; }), 0.0f, 0.0f },
            { "sine against cosine", make (sineAt, cosineAt),                               0.0f, 1.0e-5f },
            { "noise, 0.6 shared",  correlatedNoise(),                                      0.6f, 0.03f },
        };
    }
}

TEST (GoniometerCorrelation, BlockValuesAndTheirSmoothingSequence)
{
    for (const auto& row : correlationCases())
    {
        SCOPED_TRACE (row.name);
        const float c = blockCorrelation (row.channels.left.data(), row.channels.right.data(), block);
        EXPECT_NEAR (c, row.expected, row.tolerance);

        // Each frame covers 20 % of the remaining way: after n frames 1 - 0.8^n of it.
        float shown = 0.0f;
        for (int n = 1; n <= 6; ++n)
        {
            // The result goes back in as the next starting value. For c = 0.6 the sequence begins
            // 0.12, 0.216, matching 0.6 * (1 - 0.64) at frame 2.
            shown = smoothCorrelation (shown, c);
            EXPECT_NEAR (shown, c * (1.0f - std::pow (0.8f, (float) n)), 1.0e-6f) << "frame " << n;
        }
    }
}

TEST (GoniometerCorrelation, SmoothingStepsFromAnyValue)
{
    // Each step is shown + 0.2 * (block - shown), whichever way it moves: from 1 towards -1 gives
    // 1 - 0.4 = 0.6. The first three rows chain, each starting from the result before it.
    struct Row { float shown, block, next; };
    const Row rows[] = { { 0.0f, 1.0f, 0.2f }, { 0.2f, 1.0f, 0.36f }, { 0.36f, 1.0f, 0.488f },
                         { 1.0f, -1.0f, 0.6f }, { -0.5f, 0.0f, -0.4f } };

    for (const auto& r : rows)
        EXPECT_NEAR (smoothCorrelation (r.shown, r.block), r.next, 1.0e-6f) << r.shown << " -> " << r.block;
}

TEST (GoniometerCorrelation, NonFiniteSamplesStayOutOfTheSums)
{
    auto channels = make (sineAt, sineAt);
    // Samples 10 and 200 spoil one channel each, sample 300 both. The remaining pairs are
    // identical, so the result stays 1 only if a bad sample takes its partner out of the sums as
    // well; a partner left in the power would cost about 1e-4, far beyond the tolerance.
    channels.left[10] = nanValue;
    channels.right[200] = infValue;
    channels.left[300] = -infValue;
    channels.right[300] = -infValue;

    const float c = blockCorrelation (channels.left.data(), channels.right.data(), block);
    EXPECT_NEAR (c, 1.0f, 1.0e-6f);

    // A block of nothing but NaN reads as silence, and the shown value keeps recovering.
    const std::vector<float> allNan ((size_t) block, nanValue);
    // With a block value of 0 the shown 0.5 falls to 0.4; the good block then lifts it by 0.2 * (1
    // - 0.4) to 0.52. A single NaN kept in the shown value would never leave it again.
    float shown = smoothCorrelation (0.5f, blockCorrelation (allNan.data(), allNan.data(), block));
    EXPECT_FLOAT_EQ (shown, 0.4f);
    shown = smoothCorrelation (shown, c);
    EXPECT_TRUE (std::isfinite (shown));
    EXPECT_NEAR (shown, 0.52f, 1.0e-6f);
}

//==============================================================================
TEST (GoniometerPolarBins, SinglePairsLandInTheirBins)
{
    // The bins are 2 degrees wide and start just left of straight down, so bin = floor ((angle +
    // 180) / 2). Left alone at -45 gives 67.5, hence 67, and (0.3, 0.4) at about 8.1 degrees gives
    // 94. Straight down at +180 would give 180 and is held at 179, while a hair to its left wraps
    // round to 0.
    struct Row { const char* name; float left, right; int bin; };
    const Row rows[] = {
        { "equal positive (straight up)",   1.0f,  1.0f,   90 },
        { "equal negative (straight down)", -1.0f, -1.0f,  179 },
        { "right = -left, left positive",   1.0f,  -1.0f,  45 },
        { "right = -left, left negative",   -1.0f, 1.0f,   135 },
        { "left alone, positive (-45)",     0.5f,  0.0f,   67 },
        { "right alone, positive (+45)",    0.0f,  0.5f,   112 },
        { "left alone, negative (135)",     -0.5f, 0.0f,   157 },
        { "right alone, negative (-135)",   0.0f,  -0.5f,  22 },
        { "just right of straight down",    -1.0f, -0.999f, 179 },
        { "just left of straight down",     -0.999f, -1.0f, 0 },
        { "a little right of the middle",   0.3f,  0.4f,   94 },
    };

    for (const auto& r : rows)
    {
        const auto pair = StereoPair::of (r.left, r.right, 1.0f);
        EXPECT_EQ (PolarLevels::binIndex (pair.mid, pair.side), r.bin) << r.name;
    }
}

TEST (GoniometerPolarBins, NonFinitePairsHaveNoBin)
{
    // Two equal infinities are included because their difference is NaN although neither sample
    // is. The answer -1 is no valid index, so callers must test it before touching a bin.
    const float pairs[][2] = { { nanValue, 0.5f }, { 0.5f, nanValue }, { infValue, 0.0f },
                               { infValue, infValue }, { -infValue, 1.0f } };
    for (const auto& lr : pairs)
    {
        const auto pair = StereoPair::of (lr[0], lr[1], 1.0f);
        EXPECT_EQ (PolarLevels::binIndex (pair.mid, pair.side), -1) << lr[0] << ", " << lr[1];
    }
}

TEST (GoniometerPolarBins, UpdateFoldsPairsIntoBinsAndSkipsBadOnes)
{
    PolarLevels levels;
    const float left[] = { 0.3f, 1.0f, nanValue, infValue, 0.0f, 1.0e-7f };
    const float right[] = { 0.4f, 1.0f, 0.2f, infValue, 0.0f, 0.0f };

    // The levels start at 0, so the decay has nothing to act on and peak detection leaves the bare
    // magnitudes in the bins.
    levels.update (left, right, 6, 0.5f, PolarLevels::peak, 0.55f);

    // gain 0.5: (0.15, 0.2) has magnitude 0.25 in bin 94; (0.5, 0.5) sqrt 0.5 in bin 90.
    for (int b = 0; b < PolarLevels::numBins; ++b)
    {
        const float expected = b == 94 ? 0.25f : (b == 90 ? std::sqrt (0.5f) : 0.0f);
        EXPECT_NEAR (levels[b], expected, 1.0e-6f) << "bin " << b;
    }
}

TEST (GoniometerPolarBins, RmsAveragesTheBinsPairsAndEmptyBinsOnlyDecay)
{
    PolarLevels levels;
    const float up[] = { 1.0f };
    // The pair (1, 1) has magnitude sqrt 2, about 1.41, so this also shows the limit at 1.
    levels.update (up, up, 1, 1.0f, PolarLevels::rms, 0.0f);   // bin 90 at 1 (limited)
    ASSERT_FLOAT_EQ (levels[90], 1.0f);

    // Magnitudes 0.6 and 0.8 in bin 45: RMS sqrt(0.5); bin 90 gets nothing and decays by 0.6.
    const float left[] = { 0.6f / std::sqrt (2.0f), 0.8f / std::sqrt (2.0f) };
    // Opposite channels of m / sqrt 2 give a pair of magnitude m. The RMS of 0.6 and 0.8 is
    // 0.7071, which the tolerance keeps apart from their mean 0.7 and their peak 0.8.
    const float right[] = { -left[0], -left[1] };
    levels.update (left, right, 2, 1.0f, PolarLevels::rms, 0.0f);

    EXPECT_NEAR (levels[45], std::sqrt (0.5f), 1.0e-5f);
    EXPECT_NEAR (levels[90], 0.6f, 1.0e-6f);
}

TEST (GoniometerPolarBins, DecayAndEnvelopeSteps)
{
    // The factor runs linearly from 0.6 to 0.97: at 0.55 it is 0.6 + 0.55 * 0.37 = 0.8035.
    EXPECT_FLOAT_EQ (PolarLevels::decayFactor (0.0f), 0.6f);
    EXPECT_FLOAT_EQ (PolarLevels::decayFactor (1.0f), 0.97f);
    EXPECT_FLOAT_EQ (PolarLevels::decayFactor (0.55f), 0.8035f);

    // A single step without the decay, which an update applies beforehand. The envelope moves by a
    // share of the gap: 0.8 towards 0.4 falls by 0.05 * 0.4 to 0.78.
    struct Row { float bin, v; int detection; float next; };
    const Row rows[] = {
        { 0.0f, 1.0f,  PolarLevels::envelope, 0.5f },     // rises by half the gap
        { 0.5f, 1.0f,  PolarLevels::envelope, 0.75f },
        { 0.8f, 0.0f,  PolarLevels::envelope, 0.76f },    // falls by 5 % of it
        { 0.8f, 0.4f,  PolarLevels::envelope, 0.78f },
        { 0.5f, 0.5f,  PolarLevels::envelope, 0.5f },
        { 0.3f, 0.7f,  PolarLevels::peak,     0.7f },     // the louder of the two
        { 0.7f, 0.3f,  PolarLevels::peak,     0.7f },
        { 0.3f, 0.7f,  PolarLevels::rms,      0.7f },
        { 0.3f, 0.7f,  7,                     0.7f },     // unknown detections hold peaks
    };

    for (const auto& r : rows)
        EXPECT_NEAR (PolarLevels::step (r.bin, r.v, r.detection), r.next, 1.0e-6f)
            << r.bin << " with " << r.v << ", detection " << r.detection;
}

TEST (GoniometerPolarBins, EnvelopeOverFramesRisesHalfThenFallsOnTopOfTheDecay)
{
    PolarLevels levels;
    const float up[] = { 1.0f };
    const float silent[] = { 0.0f };

    levels.update (up, up, 1, 1.0f, PolarLevels::envelope, 1.0f);
    EXPECT_FLOAT_EQ (levels[90], 0.5f);
    levels.update (up, up, 1, 1.0f, PolarLevels::envelope, 1.0f);
    // The decay comes before the rise: 0.5 * 0.97 = 0.485, then half the gap to 1 gives 0.7425.
    // The other order would give 0.7275.
    EXPECT_FLOAT_EQ (levels[90], 0.485f + (1.0f - 0.485f) * 0.5f);

    const float before = levels[90];
    levels.update (silent, silent, 1, 1.0f, PolarLevels::envelope, 1.0f);
    // A silent frame lowers the bin twice, by the decay and then by the envelope's 5 % fall
    // towards 0, so 0.7425 becomes about 0.684.
    EXPECT_FLOAT_EQ (levels[90], before * 0.97f * 0.95f);
}

//==============================================================================
TEST (GoniometerPolarSample, RadiusCompressesOrNormalises)
{
    // Without normalisation the square root lifts quiet samples away from the centre; with it the
    // radius is magnitude * norm, so 0.8 * 2 = 1.6 is held at 1. A NaN magnitude lands in the
    // centre.
    struct Row { float magnitude, norm; bool normalize; float radius; };
    const Row rows[] = {
        { 0.25f, 1.0f, false, 0.5f },      // sqrt 0.25
        { 0.01f, 1.0f, false, 0.1f },
        { 1.0f,  1.0f, false, 1.0f },
        { 4.0f,  1.0f, false, 1.0f },      // beyond full scale: on the rim
        { 0.0f,  1.0f, false, 0.0f },
        { 0.25f, 2.0f, true,  0.5f },      // linear under normalisation
        { 0.8f,  2.0f, true,  1.0f },      // limited to the rim
        { nanValue,   1.0f, false, 0.0f },
    };

    for (const auto& r : rows)
        EXPECT_NEAR (polarSampleRadius (r.magnitude, r.norm, r.normalize), r.radius, 1.0e-6f)
            << r.magnitude << " norm " << r.norm << (r.normalize ? " normalised" : "");
}

TEST (GoniometerPolarSample, DirectionFollowsTheStereoAngle)
{
    // Sine is positive to the right and cosine is positive upwards. Squaring 1e30 would overflow a
    // float, yet the direction must still come out at 45 degrees; silence has no direction and
    // gives two zeros instead of 0 / 0.
    struct Row { float left, right, sine, cosine; };
    const float h = std::sqrt (0.5f);
    const Row rows[] = {
        { 0.5f, 0.5f,   0.0f, 1.0f },     // up
        { -0.5f, -0.5f, 0.0f, -1.0f },    // down
        { 0.5f, 0.0f,   -h, h },          // left alone: upper left
        { 0.0f, 0.5f,   h, h },           // right alone: upper right
        { 0.5f, -0.5f,  -1.0f, 0.0f },    // more left than right: the "+S" side
        { 1.0e30f, 0.0f, -h, h },         // too loud to square in float
        { 0.0f, 0.0f,   0.0f, 0.0f },
    };

    for (const auto& r : rows)
    {
        const auto pair = StereoPair::of (r.left, r.right, 1.0f);
        const auto d = polarDirection (pair.mid, pair.side);
        EXPECT_NEAR (d.sine, r.sine, 1.0e-5f) << r.left << ", " << r.right;
        EXPECT_NEAR (d.cosine, r.cosine, 1.0e-5f) << r.left << ", " << r.right;
    }
}

TEST (GoniometerPolarSample, ClipsAndLevels)
{
    EXPECT_TRUE (StereoPair::of (0.5f, 0.0f, 2.0f).clips());     // 1.0 after gain
    EXPECT_TRUE (StereoPair::of (0.0f, -0.5f, 2.0f).clips());
    // Clipping is judged per channel: both reach 0.999 here and do not clip, although the pair's
    // magnitude is about 1.41.
    EXPECT_FALSE (StereoPair::of (0.4995f, 0.4995f, 2.0f).clips());
    EXPECT_FALSE (StereoPair::of (0.999f, 0.0f, 1.0f).clips());

    const auto pair = StereoPair::of (0.3f, 0.4f, 1.0f);
    // The level is the plain magnitude, 0.5 for this pair, without the square root used for the
    // radius. Normalising multiplies it, 0.5 * 1.5 = 0.75, and holds it at 1 when a norm of 4
    // would make it 2.
    EXPECT_NEAR (traceLevel (pair, 1.0f, false), 0.5f, 1.0e-4f);
    EXPECT_NEAR (traceLevel (pair, 1.5f, true), 0.75f, 1.0e-6f);
    EXPECT_FLOAT_EQ (traceLevel (pair, 4.0f, true), 1.0f);
}

//==============================================================================
TEST (GoniometerCorrelationBar, ReadoutText)
{
    // The negative texts are split in two because a hex escape would otherwise take in the digits
    // after it. Negative zero must read as plus, so the sign cannot come from the float's sign
    // bit.
    struct Row { float value; const char* text; };
    const Row rows[] = {
        { -0.4f,   "\xe2\x88\x92" "0.40" },
        { 0.85f,   "+0.85" },
        { 0.0f,    "+0.00" },
        { -0.0f,   "+0.00" },
        { 1.0f,    "+1.00" },
        { -1.0f,   "\xe2\x88\x92" "1.00" },
        { 0.126f,  "+0.13" },
    };

    for (const auto& r : rows)
        EXPECT_EQ (correlationReadout (r.value), juce::String::fromUTF8 (r.text)) << r.value;
}

TEST (GoniometerCorrelationBar, TrackBarAndCaptionGeometry)
{
    // The correlation area of the view's default size in the full layout.
    const auto layout = GoniometerLayout::forSize (322.0f, 191.0f);
    EXPECT_EQ (layout.scope, juce::Rectangle<float> (24.0f, 18.0f, 216.0f, 155.0f));
    EXPECT_EQ (layout.correlation, juce::Rectangle<float> (254.0f, 12.0f, 58.0f, 167.0f));

    const auto bar = CorrelationBarLayout::forArea (layout.correlation);
    // The track ends 6 pixels before the area's right edge at 312 and starts 6 below its top;
    // beneath it, 6 pixels of gap and the 22 pixel caption row fill the rest down to 179.
    EXPECT_EQ (bar.track(), juce::Rectangle<float> (300.0f, 18.0f, 6.0f, 133.0f));
    EXPECT_FLOAT_EQ (bar.toY (1.0f), 18.0f);
    EXPECT_FLOAT_EQ (bar.toY (0.0f), 84.5f);
    EXPECT_FLOAT_EQ (bar.toY (-1.0f), 151.0f);

    // -0.4: from the middle downwards over 20 % of the track.
    const auto negative = bar.bar (-0.4f);
    // A negative bar hangs from the middle and a positive one stands on it, so 84.5 is the top of
    // one and the bottom of the other. Values beyond 1 are cut to the full half.
    EXPECT_FLOAT_EQ (negative.getY(), 84.5f);
    EXPECT_NEAR (negative.getHeight(), 0.2f * 133.0f, 1.0e-4f);
    EXPECT_FLOAT_EQ (bar.bar (0.5f).getBottom(), 84.5f);
    EXPECT_EQ (bar.bar (3.0f), bar.bar (1.0f));

    // The caption row reaches 64 pixels left; the value ends at the area's right edge,
    // the caption 6 pixels before it.
    const auto value = bar.valueBox (30.2f);
    EXPECT_EQ (value, juce::Rectangle<float> (312.0f - 33.0f, 157.0f, 33.0f, 22.0f));
    // The argument is the width of the value's text, not the caption's: the caption takes what the
    // value leaves. It runs from 190 to 273, and the value box starts at 279.
    EXPECT_EQ (bar.captionBox (30.2f), juce::Rectangle<float> (190.0f, 157.0f, 122.0f - 33.0f - 6.0f, 22.0f));
}

TEST (GoniometerLayoutRules, TinyViewsKeepAOnePixelImage)
{
    const auto layout = GoniometerLayout::forSize (10.0f, 10.0f);
    EXPECT_TRUE (layout.scope.isEmpty());
    // The margins use up the whole view, but an image needs at least one pixel each way to be
    // created.
    EXPECT_EQ (layout.imageWidth(), 1);
    EXPECT_EQ (layout.imageHeight(), 1);

    const auto bar = CorrelationBarLayout::forArea (layout.correlation);
    // At the default size 34 of the area's 167 pixels lie outside the track, more than this whole
    // view has, so a plain subtraction would turn negative.
    EXPECT_GE (bar.trackHeight, 0.0f);
    EXPECT_GE (bar.captionBox (40.0f).getWidth(), 0.0f);
}
