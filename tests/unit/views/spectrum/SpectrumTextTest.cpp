/*
 * Checks the text and placement arithmetic of the spectrum view through plain function calls, with
 * no window or painting: note names and cents, grid labels and lines, and the hover readout.
 * Tables of inputs and expected results are looped over, mostly with the input streamed into the
 * failure message. The readout test ties the parts together, since its pieces carry the same note
 * names and cents that the first tests check one at a time.
 */
#include <gtest/gtest.h>

#include "views/spectrum/NoteNames.h"
#include "views/spectrum/SpectrumGrid.h"
#include "views/spectrum/SpectrumReadout.h"

#include <limits>

namespace
{
    // Both strings go through CharPointer_UTF8 because juce::String's plain char constructor
    // expects ASCII.
    const juce::String minus (juce::CharPointer_UTF8 ("\xe2\x88\x92"));
    const juce::String dot (juce::CharPointer_UTF8 ("\xc2\xb7"));
}

TEST (NoteNames, NearestNoteWithOctave)
{
    struct Case { float hz; const char* name; };
    // 452.9 Hz lies just past the midpoint between two notes: 12 * log2 (452.9 / 440) is about
    // 0.5003, so it rounds up to A#4. Zero, negative and non-finite input gives an empty name.
    for (auto c : { Case { 440.0f, "A4" }, Case { 261.6f, "C4" }, Case { 466.16f, "A#4" }, Case { 27.5f, "A0" },
                    Case { 4186.01f, "C8" }, Case { 16.35f, "C0" }, Case { 8.18f, "C-1" }, Case { 452.9f, "A#4" },
                    Case { 0.0f, "" }, Case { -5.0f, "" },
                    Case { std::numeric_limits<float>::quiet_NaN(), "" },
                    Case { std::numeric_limits<float>::infinity(), "" } })
        EXPECT_EQ (noteNameForFrequency (c.hz), juce::String (c.name)) << c.hz;

    // The negative keys need a remainder that wraps upwards: -11 counts as 1 and -12 as 0, whereas
    // C++'s % would leave -11 as it is.
    for (int n : { 1, 3, 6, 8, 10, 61, -11 })
        EXPECT_TRUE (isBlackKey (n)) << n;
    for (int n : { 0, 2, 4, 5, 7, 9, 11, 60, -12 })
        EXPECT_FALSE (isBlackKey (n)) << n;
}

TEST (NoteNames, CentsFromTheNearestNote)
{
    struct Case { float hz; int cents; const char* text; };
    // Cents are the rounded rest after the nearest note. 445 Hz is 19.56 cents above A4, giving
    // 20; 1 Hz is note -36.38, so the nearest is -36 and the rest -38.
    for (auto c : { Case { 440.0f, 0, "+0" }, Case { 445.0f, 20, "+20" }, Case { 435.0f, -20, "-20" },
                    Case { 452.9f, -50, "-50" }, Case { 62.5f, 21, "+21" },
                    Case { 0.5f, -38, "-38" }, Case { 0.0f, -38, "-38" } })   // below 1 Hz counts as 1 Hz
    {
        EXPECT_EQ (centsFromNearestNote (c.hz), c.cents) << c.hz;
        EXPECT_EQ (centsText (centsFromNearestNote (c.hz)), juce::String (c.text)) << c.hz;
    }
}

TEST (SpectrumGrid, FrequencyLabels)
{
    struct Case { float hz; const char* text; };
    for (auto c : { Case { 20.0f, "20" }, Case { 150.0f, "150" }, Case { 700.0f, "700" }, Case { 1000.0f, "1k" },
                    Case { 1500.0f, "1.5k" }, Case { 2500.0f, "2.5k" }, Case { 15000.0f, "15k" }, Case { 20000.0f, "20k" } })
        EXPECT_EQ (frequencyGridLabel (c.hz), juce::String (c.text)) << c.hz;

    // Widths are rounded up to whole pixels and 2 are added: 17.2 gives 18 + 2, 17.0 gives 17 + 2.
    EXPECT_FLOAT_EQ (gridLabelBoxWidth (17.2f), 20.0f);
    EXPECT_FLOAT_EQ (gridLabelBoxWidth (17.0f), 19.0f);
}

TEST (SpectrumGrid, TableAndVisibilityFollowTheRange)
{
    EXPECT_EQ (gridFrequenciesFor (20.0f, 20000.0f).count, 10);
    EXPECT_EQ (gridFrequenciesFor (20.0f, 250.0f).count, 25);       // focus Low: ratio 12.5
    EXPECT_EQ (gridFrequenciesFor (20.0f, 1000.0f).count, 10);      // ratio exactly 50
    EXPECT_EQ (gridFrequenciesFor (20.0f, 999.0f).count, 25);

    EXPECT_TRUE (gridFrequencyVisible (20.0f, 20.0f, 250.0f));
    EXPECT_TRUE (gridFrequencyVisible (250.0f, 20.0f, 250.0f));
    EXPECT_TRUE (gridFrequencyVisible (255.0f, 20.0f, 250.0f));     // within 2 %
    EXPECT_FALSE (gridFrequencyVisible (300.0f, 20.0f, 250.0f));
    EXPECT_FALSE (gridFrequencyVisible (19.0f, 20.0f, 250.0f));

    EXPECT_TRUE (isDecadeGridFrequency (1000.0f));
    EXPECT_FALSE (isDecadeGridFrequency (2000.0f));
}

TEST (SpectrumGrid, LevelLinesAndLabels)
{
    struct Case { float floorDb; int step, lines; };
    // A line counts while it is at or above floor + 1: with -85 the limit is -84, so 0 to -84
    // makes 8 lines; with -84 it is -83 and the last line is -72, the seventh.
    for (auto c : { Case { -126.0f, 24, 6 },     // "specRange" 132: 0 .. -120 every 24 dB
                    Case { -102.0f, 12, 9 },     // "specRange" 108 keeps 12 dB
                    Case { -84.0f, 12, 7 },      // -84 itself is not above floor + 1
                    Case { -85.0f, 12, 8 },
                    Case { -42.0f, 12, 4 } })
    {
        EXPECT_EQ (dbGridStep (c.floorDb), c.step) << c.floorDb;
        EXPECT_EQ (dbGridLineCount (c.floorDb), c.lines) << c.floorDb;
    }
    EXPECT_EQ (dbGridLabel (-12), minus + "12");
    EXPECT_EQ (dbGridLabel (0), juce::String ("0"));
}

TEST (SpectrumGrid, LabelsAvoidTheEdgesAndEachOther)
{
    // A plot from x 40 over 796 px with a 14 px unit box: labels end at 818 at the latest.
    const float xs[]     { 40.0f, 58.0f, 90.0f, 300.0f, 306.0f, 835.0f };
    const float widths[] { 20.0f, 20.0f, 20.0f, 30.0f,  30.0f,  20.0f };
    GridLabelPlacement p[6];
    placeFrequencyLabels (xs, widths, 6, 40.0f, 796.0f, 14.0f, p);

    struct Expected { float centre; bool drawn; };
    const Expected expected[] {
        { 50.0f, true },      // pushed right of the plot's left edge
        { 58.0f, false },     // starts at 48, less than 6 px after 60
        { 90.0f, true },      // starts at 80, 20 px after 60
        { 300.0f, true },
        { 306.0f, false },
        { 808.0f, true },     // pushed left of the unit box
    };
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_FLOAT_EQ (p[i].centre, expected[i].centre) << i;
        EXPECT_EQ (p[i].drawn, expected[i].drawn) << i;
    }
}

TEST (SpectrumReadout, PiecesForFrequencyAndLevel)
{
    struct Case { float hz, db; std::array<const char*, 9> texts; };
    // 1234.4 Hz is note 86.86, so the nearest is 87, D#6, and the rest is -14 cents. The asterisk
    // is swapped for the separator dot in the loop.
    const Case cases[] {
        { 440.0f, -12.3f, { "A4", "+0", "ct", "*", "440", "Hz", "*", "-12.3", "dB" } },
        { 440.0f, 0.0f,   { "A4", "+0", "ct", "*", "440", "Hz", "*", "0.0", "dB" } },
        { 62.5f, -2.44f,  { "B1", "+21", "ct", "*", "62.5", "Hz", "*", "-2.4", "dB" } },
        { 1234.4f, 3.0f,  { "D#6", "-14", "ct", "*", "1234", "Hz", "*", "3.0", "dB" } },
    };
    const bool units[9] { false, false, true, true, false, true, true, false, true };

    for (const auto& c : cases)
    {
        const auto pieces = hoverReadoutPieces (c.hz, c.db);
        for (size_t i = 0; i < 9; ++i)
        {
            // The level carries a real minus sign, the cents keep their hyphen.
            auto expected = juce::String (c.texts[i]).replace ("*", dot);
            if (i == 7)
                expected = expected.replace ("-", minus);
            EXPECT_EQ (pieces[i].text, expected) << c.hz << " piece " << i;
            EXPECT_EQ (pieces[i].isUnit, units[i]) << i;
        }
    }
}

TEST (SpectrumReadout, BoxStaysInsideThePlot)
{
    const float widths[] { 15.2f, 15.0f, 10.1f, 3.0f };
    // A fixed 18 px, then each text rounded up plus 4: 15.2 gives 16 + 4, 15.0 gives 15 + 4, 10.1
    // gives 11 + 4 and 3.0 gives 3 + 4.
    EXPECT_FLOAT_EQ (hoverReadoutWidth (widths, 4), 18.0f + 20.0f + 19.0f + 15.0f + 7.0f);

    const juce::Rectangle<float> plot (40.0f, 12.0f, 796.0f, 221.0f);
    EXPECT_EQ (hoverReadoutBox (300.0f, plot, 150.0f), juce::Rectangle<float> (312.0f, 28.0f, 150.0f, 24.0f));
    // Placed 12 px to the right as above, the box would run from 812 to 962, past the plot's right
    // edge of 836, so it is moved back to end 2 px inside: 836 - 2 - 150 = 684.
    EXPECT_EQ (hoverReadoutBox (800.0f, plot, 150.0f), juce::Rectangle<float> (684.0f, 28.0f, 150.0f, 24.0f));
}
