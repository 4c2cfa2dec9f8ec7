/*
 * Checks the text rules and the path from a text style to a drawable font. A style names a face, a
 * height and a tracking; makeFont turns these into a font whose typeface comes from the shared
 * embedded set, and FontShim measures the outcome in points and pixels. The tests compare typeface
 * pointers as well as names, so a second copy of the same face would fail. The last test needs a
 * look installed as the default while it resolves the framework's own font.
 */
#include <gtest/gtest.h>

#include "look/KaveloLookAndFeel.h"
#include "look/text/EmbeddedTypefaces.h"
#include "look/text/FontShim.h"
#include "look/text/MakeFont.h"
#include "look/text/TextRules.h"
#include "look/text/TextStyles.h"

namespace
{
    const juce::String minus = juce::String::charToString ((juce::juce_wchar) 0x2212);

    // Copies the button style and swaps in the face without a range check, so face numbers outside
    // the known set, such as 9 or -1, reach makeFont as they are.
    TextStyle styleWithFace (int32_t face)
    {
        auto style = TextStyles::buttonText;
        style.face = face;
        return style;
    }
}

TEST (TextRules, WithMinusSignReplacesEveryHyphenAndNothingElse)
{
    struct Case { const char* in; juce::String out; };
    const Case cases[] = {
        { "-12.5",     minus + "12.5" },
        { "+3.0",      "+3.0" },
        { "-3--4",     minus + "3" + minus + minus + "4" },
        { "-6 to -1",  minus + "6 to " + minus + "1" },
        { "48 kHz",    "48 kHz" },
        { "",          "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (withMinusSign (c.in), c.out) << c.in;

    // The literal is split in two because a hex escape takes every hex digit that follows: joined
    // up, the "1" would be read as part of \x92.
    EXPECT_EQ (withMinusSign ("-1").toStdString(), "\xE2\x88\x92" "1");   // UTF-8 of U+2212
}

TEST (TextRules, HasLettersNeedsFourLeadingLettersNotAllCapitals)
{
    // Two conditions must both hold: the first four characters are letters, and the text is not
    // all capitals. "Mid" fails the first, "STEREO" the second, and "ABCd" passes on its one small
    // letter.
    struct Case { const char* text; bool expected; };
    const Case cases[] = {
        { "Stereo",       true },
        { "STEREO",       false },
        { "Mid",          false },    // three letters
        { "4096",         false },
        { "2k Hann",      false },
        { "Hann window",  true },     // four letters, then a space
        { "Ab/Cd",        false },    // two letters before the slash
        { "abcd",         true },
        { "ABCd",         true },     // not all capitals
        { "",             false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (hasLetters (c.text), c.expected) << c.text;
}

TEST (MakeFont, EachFaceGivesItsEmbeddedTypeface)
{
    struct Case { int32_t face; const char* family; const char* style; };
    const Case cases[] = {
        { FontFace::displayBold,   "Space Grotesk",  "Bold" },
        { FontFace::displayMedium, "Space Grotesk",  "Medium" },
        { FontFace::uiRegular,     "IBM Plex Sans",  "Regular" },
        { FontFace::uiMedium,      "IBM Plex Sans",  "Medium" },
        { FontFace::uiSemiBold,    "IBM Plex Sans",  "SemiBold" },
        { FontFace::mono,          "JetBrains Mono", "SemiBold" },
        // Unknown faces fall back to the regular interface face.
        { 9,                       "IBM Plex Sans",  "Regular" },
        { -1,                      "IBM Plex Sans",  "Regular" },
        { FontFace::count,         "IBM Plex Sans",  "Regular" },
    };

    for (const auto& c : cases)
    {
        const auto font = makeFont (styleWithFace (c.face));
        const auto typeface = font.getTypefacePtr();
        // The assertion stops the test on a null typeface before the next lines dereference it.
        ASSERT_NE (typeface, nullptr) << c.face;
        EXPECT_EQ (typeface->getName(), c.family) << c.face;
        EXPECT_EQ (typeface->getStyle(), c.style) << c.face;
        // The set is asked with the raw face number, so it has to apply the same fallback as
        // makeFont: for 9 both must end at the same regular typeface object.
        EXPECT_EQ (typeface.get(), getEmbeddedTypefaces().get (c.face).get()) << c.face;
    }
}

TEST (MakeFont, HeightArgumentOverridesOnlyWhenPositive)
{
    const auto plain = makeFont (TextStyles::readout);
    const auto zero = makeFont (TextStyles::readout, 0.0f);
    const auto negative = makeFont (TextStyles::readout, -4.0f);
    const auto fifteen = makeFont (TextStyles::readout, 15.0f);

    // The readout style's own height is 12 points, and a height argument of zero or below leaves
    // it in force.
    EXPECT_FLOAT_EQ (FontShim::pointHeightOf (plain), 12.0f);
    EXPECT_EQ (plain, zero);
    EXPECT_EQ (plain, negative);
    EXPECT_EQ (plain.getTypefacePtr().get(), zero.getTypefacePtr().get());

    EXPECT_FLOAT_EQ (FontShim::pointHeightOf (fifteen), 15.0f);
    EXPECT_EQ (fifteen.getTypefaceName(), "JetBrains Mono");
    EXPECT_EQ (fifteen.getTypefaceStyle(), "SemiBold");
}

TEST (MakeFont, TrackingBecomesTheKerningFactor)
{
    EXPECT_FLOAT_EQ (makeFont (TextStyles::panelTitle).getExtraKerningFactor(), 0.12f);
    EXPECT_FLOAT_EQ (makeFont (TextStyles::brand).getExtraKerningFactor(), -0.01f);
    EXPECT_FLOAT_EQ (makeFont (TextStyles::readout).getExtraKerningFactor(), 0.0f);
}

// The point height is the size of the em square: the tabular digits of JetBrains
// Mono and IBM Plex Sans advance 600/1000 em, so ten of them at 100 pt span 600 px
// whatever ascent and descent the typeface declares.
TEST (MakeFont, PointHeightIsTheEmSize)
{
    for (auto face : { FontFace::mono, FontFace::uiRegular, FontFace::uiSemiBold })
    {
        auto style = styleWithFace (face);
        // Tracking adds width to each character, so it is cleared to leave the bare digit
        // advances: 10 x 0.6 x 100 = 600 px at 100 points and 60 px at 10.
        style.tracking = 0.0f;
        EXPECT_NEAR (FontShim::textWidth (makeFont (style, 100.0f), "0000000000"), 600.0f, 0.5f) << face;
        EXPECT_NEAR (FontShim::textWidth (makeFont (style, 10.0f), "0000000000"), 60.0f, 0.05f) << face;
    }
}

TEST (MakeFont, TrackingWidensEveryCharacterByAFractionOfTheFontHeight)
{
    auto style = TextStyles::readout;
    const auto untracked = makeFont (style, 20.0f);
    style.tracking = 0.1f;
    const auto tracked = makeFont (style, 20.0f);

    const auto extra = FontShim::textWidth (tracked, "0123456789") - FontShim::textWidth (untracked, "0123456789");
    // The kerning factor multiplies the framework's font height, which can differ from the 20
    // points asked for, so the expected gain is ten characters times 0.1 times getHeight().
    EXPECT_NEAR (extra, 10.0f * 0.1f * tracked.getHeight(), 0.01f);
}

TEST (EmbeddedTypefaces, BuiltOnceAndSharedByEveryCaller)
{
    const auto& first = getEmbeddedTypefaces();
    const auto& second = getEmbeddedTypefaces();
    EXPECT_EQ (&first, &second);

    // FontFace::count is the exclusive upper end of the faces, and each one must hand makeFont the
    // very object stored in the set.
    for (int32_t face = 0; face < FontFace::count; ++face)
    {
        ASSERT_NE (first.get (face), nullptr) << face;
        EXPECT_EQ (makeFont (styleWithFace (face)).getTypefacePtr().get(), first.get (face).get()) << face;
    }

    // Six distinct typefaces.
    for (int32_t a = 0; a < FontFace::count; ++a)
        for (int32_t b = a + 1; b < FontFace::count; ++b)
            EXPECT_NE (first.get (a).get(), first.get (b).get()) << a << " " << b;
}

TEST (FontShim, FontDataWithoutUsableMetricsMapsToNothing)
{
    const char garbage[] = "not a font file at all";
    // A result of 0 stands for no usable metrics, for unreadable bytes as well as for a null
    // pointer with size 0.
    EXPECT_EQ (FontShim::plainHeightPerPoint (garbage, sizeof (garbage)), 0.0f);
    EXPECT_EQ (FontShim::plainHeightPerPoint (nullptr, 0), 0.0f);

    // A table directory that claims more tables than the data holds.
    const unsigned char truncated[] = { 0, 1, 0, 0, 0, 40, 0, 0, 0, 0, 0, 0, 'h', 'e', 'a', 'd' };
    EXPECT_EQ (FontShim::plainHeightPerPoint (truncated, sizeof (truncated)), 0.0f);
}

// The combo-box font and the sliders' value text use the framework's default
// typeface; set-up installs the font it resolves to so every machine draws the same.
TEST (DefaultTypeface, ResolvesToDejaVuSansInRegularAndBold)
{
    KaveloLookAndFeel look;
    // A font without a typeface of its own is resolved through the default look, so the look must
    // be installed before the two lines below ask for their typefaces.
    juce::LookAndFeel::setDefaultLookAndFeel (&look);

    const auto regular = FontShim::defaultFont (13.0f).getTypefacePtr();
    const auto bold = FontShim::defaultFont (12.5f, true).getTypefacePtr();

    // The default look is cleared before the assertions, because a failing ASSERT leaves the test
    // at once and the default would then still refer to a local object that is gone. The typefaces
    // are reference-counted and outlive the change.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);

    ASSERT_NE (regular, nullptr);
    ASSERT_NE (bold, nullptr);
    EXPECT_EQ (regular->getName(), "DejaVu Sans");
    EXPECT_EQ (regular->getStyle(), "Book");
    EXPECT_EQ (bold->getName(), "DejaVu Sans");
    EXPECT_EQ (bold->getStyle(), "Bold");
}
