/*
 * Checks the scope's calculations without a Graphics, mostly as tables of inputs and expected
 * results. They range from how many samples to show and whether to scroll or trigger, through how
 * many columns a frame adds and which rows a column covers, to the band filters, the envelope and
 * the layout of plot, strip and time labels. The band split and the envelope carry state from call
 * to call, so their results depend on the order of the samples and each sequence starts from a
 * fresh state.
 */
#include <gtest/gtest.h>

#include "look/text/FontShim.h"
#include "look/text/MakeFont.h"
#include "look/text/TextStyles.h"
#include "views/scope/ScopeColumnBudget.h"
#include "views/scope/ScopeColumnCoverage.h"
#include "views/scope/ScopePlotArea.h"
#include "views/scope/ScopeSampleCount.h"
#include "views/scope/ScopeTimeLabels.h"
#include "views/scope/ScopeTrigger.h"
#include "views/shared/SignalRules.h"

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

namespace
{
    // The label texts use the true minus sign U+2212, so an expected text written with an ASCII
    // hyphen would not match.
    const juce::String minus = juce::String::charToString ((juce::juce_wchar) 0x2212);
}

TEST (ScopeRules, SampleCountHeldBetweenItsLimits)
{
    // The count is ms x rate / 1000 / zoom, cut to a whole number and held in 128..520192: 3000 ms
    // at 48 kHz and zoom 1 gives 144000. Infinity (zoom 0) must end at the ceiling and NaN at the
    // floor; converting either to int before limiting it would be undefined.
    struct Case { double ms, zoom, rate; int expected; };
    const Case cases[] {
        { 10, 4, 48000, 128 },              // 120 samples, raised
        { 5000, 0.25, 192000, 520192 },     // 3.84 M samples, lowered
        { 3000, 1, 48000, 144000 },
        { 50, 1, 48000, 2400 },
        { 10, 1, 12800, 128 },              // exactly the floor
        { 10.833, 1, 12000, 129 },          // 129.996 truncates
        { 10, 1, 12799, 128 },              // 127.99 truncates, then raised
        { 10837, 1, 48000, 520176 },
        { 10838, 1, 48000, 520192 },        // 520224 just above the ceiling
        { 3000, 0, 48000, 520192 },         // zoom 0 is not limited here: infinitely many
        { 0, 1, 48000, 128 },
        { std::numeric_limits<double>::quiet_NaN(), 1, 48000, 128 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (scopeSampleCount (c.ms, c.zoom, c.rate), c.expected) << c.ms << " ms, zoom " << c.zoom << ", " << c.rate << " Hz";
}

TEST (ScopeRules, TimeSpanLimitsTheZoomOnly)
{
    // The span is ms / zoom, with no limit on the result. At zoom 0 it is 10 / 0.01 = 1000 ms,
    // whereas scopeSampleCount goes to its ceiling there.
    EXPECT_FLOAT_EQ (scopeTimeSpanMs (3000, 1), 3000);
    EXPECT_FLOAT_EQ (scopeTimeSpanMs (3000, 4), 750);
    EXPECT_FLOAT_EQ (scopeTimeSpanMs (10, 0), 1000);   // zoom held at 0.01
}

TEST (ScopeRules, TriggerOrScrollByWidth)
{
    // The scope scrolls in free run, or when there are more than two samples per pixel: at 2400
    // samples a width of 1200 still shows the trace, while 1199 allows only 2398.
    struct Case { int samples, width; bool freeRun, scrolls; };
    const Case cases[] {
        { 800, 400, false, false },     // two samples per pixel: still the trace
        { 801, 400, false, true },
        { 128, 400, true, true },       // free run scrolls whatever the count
        { 2400, 1200, false, false },
        { 2400, 1199, false, true },
        { 2, 0, false, false },         // a width of 0 counts as 1
        { 3, 0, false, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (scopeScrolls (c.samples, c.width, c.freeRun), c.scrolls) << c.samples << " samples, " << c.width << " px";
}

TEST (ScopeRules, TriggerAtTheFirstRisingZeroCrossing)
{
    // A 1 kHz sine at 48 kHz starting at different phases: the trace starts within one period,
    // at the first sample above zero after one at or below zero.
    for (int phaseStep = 0; phaseStep < 48; phaseStep += 5)
    {
        // One period is 48 samples, so the buffer holds more than 42 of them and a crossing is
        // found from each starting phase.
        std::vector<float> l (2048), r (2048);
        for (int i = 0; i < 2048; ++i)
            l[(size_t) i] = r[(size_t) i] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (i + phaseStep) / 48000.0);

        const int start = findRisingZeroCrossing (0, l.data(), r.data(), 2048);
        // A crossing needs a sample before it, so the smallest index is 1. The assert also keeps
        // the read of start - 1 below inside the vector.
        ASSERT_GE (start, 1) << phaseStep;
        EXPECT_LE (start, 48) << phaseStep;
        EXPECT_LE (l[(size_t) start - 1], 0.0f);
        EXPECT_GT (l[(size_t) start], 0.0f);
        for (int i = 1; i < start; ++i)
            EXPECT_FALSE (l[(size_t) i - 1] <= 0.0f && l[(size_t) i] > 0.0f) << "earlier crossing at " << i;
    }

    // searchEnd is exclusive, and 0 means that no crossing was found, which cannot be confused
    // with a real one. Mode 2 looks at left minus right: -0.4, 0.4, 0.6 crosses at 1, though the
    // sum of the channels is zero throughout. Mode 4 looks at the right channel alone, which only
    // falls, so the left channel's crossing at 1 does not count.
    struct Case { const char* what; int mode; std::vector<float> l, r; int searchEnd, expected; };
    const Case cases[] {
        { "constant positive", 0, { 0.5f, 0.5f, 0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f, 0.5f }, 4, 0 },
        { "constant zero", 0, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, 4, 0 },
        { "from exactly zero", 0, { 0, 0.1f, 0.2f }, { 0, 0.1f, 0.2f }, 3, 1 },
        { "falling only", 0, { 0.5f, -0.5f, -0.6f }, { 0.5f, -0.5f, -0.6f }, 3, 0 },
        { "the mix decides: side", 2, { -0.2f, 0.2f, 0.3f }, { 0.2f, -0.2f, -0.3f }, 3, 1 },
        { "the mix decides: right", 4, { -0.2f, 0.2f, 0.3f }, { 0.2f, 0.1f, -0.3f }, 3, 0 },
        { "crossing beyond the search", 0, { -1, -1, -1, 1 }, { -1, -1, -1, 1 }, 3, 0 },
        { "nothing to search", 0, { -1, 1 }, { -1, 1 }, 1, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (findRisingZeroCrossing (c.mode, c.l.data(), c.r.data(), c.searchEnd), c.expected) << c.what;
}

TEST (ScopeRules, SamplesPerColumn)
{
    struct Case { int samples, width; double spc; int step; };
    const Case cases[] {
        { 144000, 600, 240.0, 240 },        // 3 s at 48 kHz over 600 px
        { 144000, 1156, 124.567474, 125 },
        { 480, 1156, 1.0, 1 },              // never below one sample per column
        { 5, 2, 2.5, 3 },                   // halves round away from zero
        { 7, 2, 3.5, 4 },
        { 520192, 1, 520192.0, 520192 },
    };
    for (const auto& c : cases)
    {
        // The exact quotient is kept for counting columns, and only the number of samples read for
        // each column is rounded: 144000 / 1156 = 124.567 counts as it is but reads 125.
        const double spc = ScopeColumnBudget::samplesPerColumn (c.samples, c.width);
        EXPECT_NEAR (spc, c.spc, 1e-6) << c.samples << " / " << c.width;
        EXPECT_EQ (ScopeColumnBudget::samplesReadPerColumn (spc), c.step) << c.samples << " / " << c.width;
    }
}

TEST (ScopeRules, ColumnsAndThePendingRemainder)
{
    struct Case
    {
        const char* what;
        // pending is what earlier frames left over, fresh what has arrived since, both in samples.
        // Their sum divided by spc gives the whole columns, and the rest becomes the new pending.
        double pending; uint32_t fresh; int capacity; double spc; int width;
        // count is the number of samples to copy, columns times the rounded step, and offset the
        // whole part of the new pending. For 800 samples at 124.567: 6 columns, 6 x 125 = 750 to
        // copy, 52.595 pending, offset 52.
        int columns; double pendingAfter; int count, offset;
    };
    // A backlog wider than the plot gives one full width and drops the rest, old pending included.
    // An index that went back wraps as unsigned, -1000 becoming 4294966296, so it exceeds the
    // capacity like any overrun. In the last case 349525 columns of 2 samples would need 699050,
    // more than the 524288 the arrays hold.
    const Case cases[] {
        { "1.5 columns: one now, half kept", 0, 360, 524288, 240, 600, 1, 120, 240, 120 },
        { "the half completes the next", 120, 120, 524288, 240, 600, 1, 0, 240, 0 },
        { "less than a column", 0, 100, 524288, 240, 600, 0, 100, 0, 0 },
        { "fractional columns", 0, 800, 524288, 124.567474, 1156, 6, 52.595156, 750, 52 },
        { "one sample per column", 0.0, 800, 524288, 1, 1156, 800, 0, 800, 0 },
        { "backlog beyond the width: one width, nothing kept", 10, 240 * 700, 524288, 240, 600, 600, 0, 144000, 0 },
        { "exactly one width", 0, 240 * 600, 524288, 240, 600, 600, 0, 144000, 0 },
        { "behind by more than the ring: frame dropped", 50, 524289, 524288, 240, 600, 0, 0, 0, 0 },
        { "ring prepared again: index went back", 50, (uint32_t) -1000, 524288, 240, 600, 0, 0, 0, 0 },
        { "the copy is limited to the arrays", 0, 524288, 524288, 1.5, 400000, 349525, 0.5, 524288, 0 },
    };
    for (const auto& c : cases)
    {
        const auto p = ScopeColumnBudget::plan (c.pending, c.fresh, c.capacity, c.spc, c.width, 524288);
        EXPECT_EQ (p.columns, c.columns) << c.what;
        EXPECT_NEAR (p.pending, c.pendingAfter, 1e-5) << c.what;
        EXPECT_EQ (p.count, c.count) << c.what;
        EXPECT_EQ (p.offset, c.offset) << c.what;
    }
}

TEST (ScopeRules, ColumnSpanMirroredOrToTheZeroLine)
{
    // centre 50, scale 40: value v sits at row 50 - 40 v.
    struct Case { const char* what; float mn, mx; bool mirror; float top, bottom; };
    // Without mirror the range is stretched to include zero, so 0.2..0.5 is drawn from row 30 to
    // 50. With mirror the larger magnitude counts on both sides: 0.3 x 40 = 12 rows, 38 to 62. The
    // reversed pair 1e9, -1e9 stands for a column without samples and must give an empty span on
    // the zero line.
    const Case cases[] {
        { "mirror off, 0.2..0.5: from the zero line to 0.5", 0.2f, 0.5f, false, 30, 50 },
        { "mirror on, -0.3..0.1: -0.3 to +0.3", -0.3f, 0.1f, true, 38, 62 },
        { "mirror off, below zero only", -0.5f, -0.25f, false, 50, 70 },
        { "no sample: nothing", 1e9f, -1e9f, false, 50, 50 },
        { "beyond full scale is held", -3.0f, 2.0f, false, 10, 90 },
    };
    for (const auto& c : cases)
    {
        const auto s = scopeColumnSpan (c.mn, c.mx, c.mirror, 50.0f, 40.0f);
        EXPECT_NEAR (s.top, c.top, 1e-4f) << c.what;
        EXPECT_NEAR (s.bottom, c.bottom, 1e-4f) << c.what;
    }
}

TEST (ScopeRules, ColumnEdgeCoverage)
{
    // Bars written into a 30-row column of opaque white; each row's alpha must be the
    // covered part of the row x 255 (within 2 for the 8-bit blend).
    struct Case { float top, bottom; };
    // Beside single fractional edges, these cover a bar inside one row, bars reaching past either
    // end of the column, an empty one, a full one, and one with a tenth in each of two rows.
    const Case cases[] { { 10.25f, 20.0f }, { 10.0f, 20.5f }, { 5.2f, 5.7f }, { -3.0f, 4.75f },
                         { 25.5f, 40.0f }, { 12.0f, 12.0f }, { 0.0f, 30.0f }, { 7.9f, 8.1f } };

    for (const auto& c : cases)
    {
        // The fill has alpha 1 but red 2, so a row that writeScopeColumn leaves untouched fails
        // the red against alpha check even where no coverage is expected.
        std::vector<juce::PixelARGB> column (30, juce::PixelARGB (1, 2, 3, 4));
        writeScopeColumn (reinterpret_cast<juce::uint8*> (column.data()), (int) sizeof (juce::PixelARGB), 30,
                          { c.top, c.bottom }, juce::Colours::white.getPixelARGB());

        for (int r = 0; r < 30; ++r)
        {
            // This is the overlap of the bar with the row from r to r + 1, negative when they do
            // not meet. For a top of 10.25, row 10 gives 0.75 x 255 = 191.25.
            const float exact = std::clamp (std::min (c.bottom, r + 1.0f) - std::max (c.top, (float) r), 0.0f, 1.0f) * 255.0f;
            EXPECT_NEAR ((float) column[(size_t) r].getAlpha(), exact, 2.0f) << "bar " << c.top << ".." << c.bottom << ", row " << r;
            EXPECT_EQ (column[(size_t) r].getRed(), column[(size_t) r].getAlpha()) << "premultiplied";
        }
    }

    // The example: a top at row 10.25 gives row 10 three quarters and full coverage below it.
    EXPECT_FLOAT_EQ (scopeRowCoverage (10, 10.25f, 30.0f), 0.75f);
    EXPECT_FLOAT_EQ (scopeRowCoverage (11, 10.25f, 30.0f), 1.0f);
    EXPECT_FLOAT_EQ (scopeRowCoverage (9, 10.25f, 30.0f), 0.0f);
}

TEST (ScopeRules, BandSplitAt48kHz)
{
    // 1 - exp (-2 pi f / 48000) for 200 Hz and 2 kHz.
    constexpr double a200 = 0.0258402, a2k = 0.2303346;
    EXPECT_NEAR (onePoleCoefficient (48000.0, 200.0), a200, 5e-8);
    EXPECT_NEAR (onePoleCoefficient (48000.0, 2000.0), a2k, 5e-8);

    const auto split = BandSplit::forRate (48000.0);
    EXPECT_NEAR (split.a200, a200, 5e-8);
    EXPECT_NEAR (split.a2k, a2k, 5e-8);

    // A sine's power in each band, once the filters have settled, against the transfer
    // functions of the one-pole low-passes, a / (1 - (1 - a) z^-1): low = LP200,
    // mid = LP2k - LP200, high = 1 - LP2k.
    for (const double hz : { 30.0, 200.0, 630.0, 2000.0, 12000.0 })
    {
        // This is z^-1 on the unit circle at the tested frequency, the delay of one sample.
        const std::complex<double> z1 = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * hz / 48000.0);
        auto lowPass = [&] (double a) { return a / (1.0 - (1.0 - a) * z1); };
        const std::complex<double> lp200 = lowPass (a200), lp2k = lowPass (a2k);
        // std::norm is the squared magnitude, hence a power ratio. At 200 Hz the low band comes to
        // about 0.5, the half-power point of its filter.
        const double expected[3] { std::norm (lp200), std::norm (lp2k - lp200), std::norm (1.0 - lp2k) };

        auto s = BandSplit::forRate (48000.0);
        double energy[3] {}, total = 0;
        for (int i = 0; i < 48000; ++i)
        {
            const float x = (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / 48000.0);
            const auto b = s.process (x);
            // The three bands add up to the input by construction: LP200 + (LP2k - LP200) + (1 -
            // LP2k) = 1.
            ASSERT_NEAR (b.low + b.mid + b.high, x, 1e-6f);
            // The first half second lets the filters settle. The second half holds whole periods
            // of each tested tone, 15 of them at 30 Hz, so no partial period tilts the ratio.
            if (i >= 24000)
            {
                energy[0] += (double) b.low * b.low;
                energy[1] += (double) b.mid * b.mid;
                energy[2] += (double) b.high * b.high;
                total += (double) x * x;
            }
        }
        for (int band = 0; band < 3; ++band)
            EXPECT_NEAR (energy[band] / total, expected[band], 0.005) << hz << " Hz, band " << band;
    }

    // The focus keeps one band: 1 low, 2 mid, any other non-zero focus high.
    for (const int focus : { 1, 2, 3, 7 })
    {
        // Two splits get the same samples, because each call moves the filter state on; one split
        // used for both would see every sample twice.
        auto a = BandSplit::forRate (48000.0), b = BandSplit::forRate (48000.0);
        for (const float x : { 0.5f, -0.25f, 0.75f, 0.1f })
        {
            const auto bands = a.process (x);
            EXPECT_EQ (b.processFocus (x, focus), focus == 1 ? bands.low : focus == 2 ? bands.mid : bands.high) << focus;
        }
    }
}

TEST (ScopeRules, FollowEnvelopeRisesWithAttackFallsWithRelease)
{
    float state = 0.0f;
    // The state moves by coefficient x (input - state) and is also returned. From 0 to an input of
    // 1 the attack gives 0.6; back towards 0 the release gives 0.6 - 0.1 x 0.6 = 0.54.
    EXPECT_FLOAT_EQ (followEnvelope (0.6f, 0.1f, state, 1.0f), 0.6f);
    EXPECT_FLOAT_EQ (followEnvelope (0.6f, 0.1f, state, 0.0f), 0.54f);
    EXPECT_FLOAT_EQ (state, 0.54f);
    EXPECT_FLOAT_EQ (followEnvelope (0.6f, 0.5f, state, 0.54f), 0.54f);   // equal input: release, no change
}

TEST (ScopeRules, PlotAreaAndStripRows)
{
    // The margins take 44 px of the width and 34 px of the height. A view smaller than that gets
    // an empty plot, not a negative size.
    EXPECT_EQ (ScopePlotArea::forSize (644, 134), juce::Rectangle<int> (10, 10, 600, 100));
    EXPECT_EQ (ScopePlotArea::forSize (30, 20), juce::Rectangle<int> (10, 10, 0, 0));

    struct Case { int plotHeight; bool on; float strip; int imageHeight, imageTop; };
    // The strip takes 24 % of the plot height when it is on. For 103 rows that is 24.72, so the
    // image starts at 10 + 24.72, cut to 34. A plot one row high still keeps one image row.
    const Case cases[] {
        { 100, false, 0.0f, 100, 10 },
        { 100, true, 24.0f, 76, 34 },       // image top and separator at row 34
        { 103, true, 24.72f, 78, 34 },
        { 1, true, 0.24f, 1, 10 },
        { 0, true, 0.0f, 0, 10 },
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR (ScopePlotArea::stripHeight (c.plotHeight, c.on), c.strip, 1e-4f) << c.plotHeight;
        EXPECT_EQ (ScopePlotArea::imageHeight (c.plotHeight, c.on), c.imageHeight) << c.plotHeight;
        EXPECT_EQ (ScopePlotArea::imageTop (10, c.plotHeight, c.on), c.imageTop) << c.plotHeight;
    }
}

TEST (ScopeRules, TimeLabelsByWidth)
{
    struct Case { float spanMs, width; std::vector<juce::String> texts; };
    // Spans from 1000 ms are written in seconds with one decimal, shorter ones in whole
    // milliseconds. Seven labels need 62 px for each sixth of the width, which 372 px just gives;
    // below that there are three, and under 200 px only the two edges.
    const Case cases[] {
        { 3000, 600, { minus + "3.0 s", minus + "2.5 s", minus + "2.0 s", minus + "1.5 s", minus + "1.0 s", minus + "0.5 s", "0 s" } },
        { 500, 600, { minus + "500 ms", minus + "417 ms", minus + "333 ms", minus + "250 ms", minus + "167 ms", minus + "83 ms", "0 ms" } },
        { 500, 372, { minus + "500 ms", minus + "417 ms", minus + "333 ms", minus + "250 ms", minus + "167 ms", minus + "83 ms", "0 ms" } },
        { 3000, 371, { minus + "3.0 s", minus + "1.5 s", "0 s" } },        // a sixth just under 62 px
        { 3000, 300, { minus + "3.0 s", minus + "1.5 s", "0 s" } },
        { 999, 200, { minus + "999 ms", minus + "500 ms", "0 ms" } },
        { 1000, 199, { minus + "1.0 s", "0 s" } },
        { 50, 190, { minus + "50 ms", "0 ms" } },
    };
    for (const auto& c : cases)
    {
        const auto labels = ScopeTimeLabels::forPlot ({ 10.0f, 10.0f, c.width, 100.0f }, c.spanMs);
        ASSERT_EQ (labels.count, (int) c.texts.size()) << c.spanMs << " ms over " << c.width;
        for (int i = 0; i < labels.count; ++i)
            EXPECT_EQ (labels.labels[(size_t) i].text, c.texts[(size_t) i]) << c.spanMs << " ms over " << c.width << ", label " << i;
    }

    // Boxes: 56 x 14, 5 px under the plot; the edges justified inwards, the rest centred on the line.
    const auto labels = ScopeTimeLabels::forPlot ({ 10.0f, 10.0f, 300.0f, 100.0f }, 3000.0f);
    ASSERT_EQ (labels.count, 3);
    EXPECT_EQ (labels.labels[0].box, juce::Rectangle<float> (10, 115, 56, 14));
    EXPECT_EQ (labels.labels[0].justification, juce::Justification (juce::Justification::centredLeft));
    // The middle line is at 10 + 150 = 160, and half the box width to its left gives 132.
    EXPECT_EQ (labels.labels[1].box, juce::Rectangle<float> (132, 115, 56, 14));
    EXPECT_EQ (labels.labels[1].justification, juce::Justification (juce::Justification::centred));
    EXPECT_EQ (labels.labels[2].box, juce::Rectangle<float> (254, 115, 56, 14));
    EXPECT_EQ (labels.labels[2].justification, juce::Justification (juce::Justification::centredRight));
}

// Measured in the labels' own font, an inner label that would run into its neighbour is
// left out (its text needs 6 px of air on either side); the edges stay.
TEST (ScopeRules, TimeLabelsThatWouldRunTogetherAreLeftOut)
{
    const auto font = makeFont (TextStyles::scaleLabel, 11.0f);
    // lines holds the numbers of the grid lines that keep a label, 0 at the left edge and 6 for
    // now. The numbering stays in sixths when fewer labels are shown, so the middle one is 3.
    struct Case { float spanMs, width; std::vector<int> lines; };
    const Case cases[] {
        { 3000, 600, { 0, 1, 2, 3, 4, 5, 6 } },   // room for all
        { 3000, 379, { 0, 2, 3, 4, 5, 6 } },      // the 1920 px strip: -2.5 s would touch -3.0 s
        { 500, 372, { 0, 2, 3, 4, 5, 6 } },
        { 3000, 300, { 0, 3, 6 } },               // not dense: the edges and the middle
        { 3000, 187, { 0, 6 } },                  // the 1280 px strip
        { 3000, 40, { 6 } },                      // too narrow for both edges: "now" stays
    };
    for (const auto& c : cases)
    {
        const auto labels = ScopeTimeLabels::forPlot ({ 10.0f, 10.0f, c.width, 100.0f }, c.spanMs, font);
        std::vector<int> lines;
        for (int i = 0; i < labels.count; ++i)
            lines.push_back (labels.labels[(size_t) i].line);
        EXPECT_EQ (lines, c.lines) << c.spanMs << " ms over " << c.width;

        // What is kept keeps its air.
        for (int i = 1; i < labels.count; ++i)
        {
            const auto& a = labels.labels[(size_t) i - 1];
            const auto& b = labels.labels[(size_t) i];
            EXPECT_GE (ScopeTimeLabels::textRoom (b, FontShim::textWidth (font, b.text)).getStart()
                           - ScopeTimeLabels::textRoom (a, FontShim::textWidth (font, a.text)).getEnd(), 6.0f)
                << c.spanMs << " ms over " << c.width << ", label " << i;
        }
    }
}
