// Signed readouts: a value that rounds to zero at the precision shown reads as zero,
// without a minus sign and in the colour of zero, wherever the painters draw one.

#include <gtest/gtest.h>

#include "look/Palette.h"
#include "look/text/TextRules.h"
#include "views/goniometer/CorrelationBarLayout.h"
#include "views/meter/LoudnessPanelRules.h"
#include "views/meter/MeterDrawingRules.h"
#include "views/spectrum/SpectrumReadout.h"

#include <functional>

namespace
{
    // The minus is built from its code point, U+2212, which is a different character from the
    // ASCII hyphen. The expected texts below add it only where the readout shows the typographic
    // sign; the fixedDecimals rows expect a plain hyphen, as in "-0.1".
    const juce::String minus = juce::String::charToString ((juce::juce_wchar) 0x2212);
}

// Each row pairs one formatting call with the text it must give. Rows on either side of the
// rounding limit show that the sign goes because of rounding, not because small values are cut: at
// one decimal -0.04 reads "0.0" while -0.06 reads "-0.1".
TEST (SignedReadouts, ZeroAtTheShownPrecisionHasNoSign)
{
    // A steady sine: true peak and short-term loudness a hair apart.
    auto psr = [] (float truePeak, float shortTerm)
    {
        // Cell 3 shows the true peak minus the short-term loudness, so -12.03 and -12.0 give
        // -0.03, which reads "0.0", and -12.06 gives -0.06, which keeps its sign.
        LoudnessSnapshot s;
        s.truePeakDb = truePeak;
        s.shortTermLufs = shortTerm;
        return loudnessStatCells (s)[3].text;
    };
    auto lra = [] (float lu)
    {
        LoudnessSnapshot s;
        s.loudnessRangeLu = lu;
        return loudnessStatCells (s)[1].text;
    };
    // The frequency is fixed at 440 Hz because piece 7 is the level text, the one under test here.
    auto hoverLevel = [] (float db) { return hoverReadoutPieces (440.0f, db)[7].text; };

    // The call is stored and not its result, so each formatter runs inside the loop, next to the
    // label that names it on failure.
    struct Case { const char* what; std::function<juce::String()> text; juce::String expected; };
    const Case cases[] {
        { "fixedDecimals -0.04, 1",   [] { return fixedDecimals (-0.04, 1); },  "0.0" },
        { "fixedDecimals -0.0, 1",    [] { return fixedDecimals (-0.0, 1); },   "0.0" },
        { "fixedDecimals -0.004, 2",  [] { return fixedDecimals (-0.004, 2); }, "0.00" },
        { "fixedDecimals -0.4, 0",    [] { return fixedDecimals (-0.4, 0); },   "0" },
        { "fixedDecimals -0.06, 1",   [] { return fixedDecimals (-0.06, 1); },  "-0.1" },
        { "fixedDecimals -10.04, 1",  [] { return fixedDecimals (-10.04, 1); }, "-10.0" },
        { "fixedDecimals 0.04, 1",    [] { return fixedDecimals (0.04, 1); },   "0.0" },
        { "PSR of a steady sine",     [&] { return psr (-12.03f, -12.0f); },   "0.0" },
        { "PSR just below zero",      [&] { return psr (-12.06f, -12.0f); },   minus + "0.1" },
        { "loudness value -0.02",     [] { return formatDb (-0.02f, -100.0f); }, "0.0" },
        { "loudness range -0.0",      [&] { return lra (-0.0f); },             "0.0" },
        { "correlation -0.004",       [] { return correlationReadout (-0.004f); }, "+0.00" },
        { "correlation -0.0049",      [] { return correlationReadout (-0.0049f); }, "+0.00" },
        { "correlation -0.006",       [] { return correlationReadout (-0.006f); }, minus + "0.01" },
        { "correlation +0.004",       [] { return correlationReadout (0.004f); }, "+0.00" },
        { "hover level -0.04",        [&] { return hoverLevel (-0.04f); },     "0.0" },
        { "hover level -12.34",       [&] { return hoverLevel (-12.34f); },    minus + "12.3" },
        { "meter peak -0.04 dBFS",    [] { return readoutLevelText (-0.04f, 0.0f); }, "0.0" },
        { "meter K-20 at -20.02",     [] { return readoutLevelText (-20.02f, 20.0f); }, "0.0" },
        { "meter dynamics -0.0",      [] { return readoutDynamicsText (-30.0f, -30.0f); }, "0.0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.text(), c.expected) << c.what;
}

// The colour follows the text: the correlation bar and value take the negative colour
// only when the readout shows a minus sign.
TEST (SignedReadouts, RoundedZeroTakesTheColourOfZero)
{
    struct Case { float value; bool negative; };
    for (const auto c : { Case { -0.004f, false }, Case { -0.0f, false }, Case { 0.0f, false },
                          Case { -0.006f, true }, Case { -0.4f, true }, Case { 0.3f, false } })
    {
        EXPECT_EQ (correlationReadsNegative (c.value), c.negative) << c.value;
        // The predicate that picks the colour is held against the text itself, so the two cannot
        // drift apart: -0.004 prints +0.00 and takes the colour of zero, -0.006 prints a minus and
        // the negative colour.
        EXPECT_EQ (correlationReadout (c.value).startsWith (minus), c.negative) << c.value;
    }
    // At one decimal the limit is half of 0.1, so -0.049 and -0.051 fall on either side of it.
    EXPECT_FALSE (showsNegative (-0.049, 1));
    EXPECT_TRUE (showsNegative (-0.051, 1));
}
