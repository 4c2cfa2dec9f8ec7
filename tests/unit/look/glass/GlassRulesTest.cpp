/*
 * Checks the number formatting, colour choice, layout geometry and property lookup behind the
 * glass look, with plain values in and plain results out, so no component is created or painted.
 * Most tests walk a local table of inputs and hand-computed results, and their failure messages
 * usually name the row. The checks are EXPECT macros, so one wrong row does not stop the rows
 * after it. The tests share only two constants and can run in any order; inside the property
 * precedence test, however, each step builds on the properties set before it.
 */
#include <gtest/gtest.h>

#include "look/Palette.h"
#include "look/glass/GlassFieldLayout.h"
#include "look/glass/GlassProperties.h"
#include "look/glass/GlassRules.h"
#include "look/glass/KnobGeometry.h"
#include "look/glass/PresetBoxLayout.h"

#include <cmath>

namespace
{
    // Built from the code point, so the expected texts do not depend on the encoding of this
    // source. It is the typographic minus, which never compares equal to an ASCII hyphen.
    const juce::String minus = juce::String::charToString ((juce::juce_wchar) 0x2212);
    constexpr float pi = juce::MathConstants<float>::pi;
}

// The value is scaled first and formatted afterwards: 1500 * 0.001 = 1.5, shown with two decimals
// as "1.50". The signed flag only adds a plus to values that are not negative; a negative value
// gets its minus either way.
TEST (GlassRules, ValueFieldTextByDecimalsScaleAndSign)
{
    struct Case { double value; int decimals; double scale; bool signedValue; juce::String expected; };
    // Zero decimals does not mean rounding to a whole number: 96.5 stays "96.5". A negative count
    // takes the same route, so -12 with -1 decimals gives the minus and "12". Negative zero counts
    // as not negative, which matters because 0.0 * -1.0 produces it.
    const Case cases[] = {
        { 1500.0,   2, 0.001, false, "1.50" },
        { 96.0,     0, 1.0,   false, "96" },
        { 96.5,     0, 1.0,   false, "96.5" },
        { 1234567,  0, 1.0,   false, "1.23457e+06" },      // six significant digits
        { -3.26,    1, 1.0,   false, minus + "3.3" },
        { -3.0,     1, 1.0,   true,  minus + "3.0" },
        { 0.0,      1, 1.0,   true,  "+0.0" },
        { -0.0,     1, 1.0,   true,  "+0.0" },             // never "+−0.0"
        { -0.0,     1, 1.0,   false, "0.0" },
        { 0.0,      1, -1.0,  true,  "+0.0" },             // a negative scale can make -0 too
        { 6.0,      1, 1.0,   true,  "+6.0" },
        { 0.5,      3, 1.0,   false, "0.500" },
        { -12.0,   -1, 1.0,   true,  minus + "12" },
        { 2.0,      1, 100.0, false, "200.0" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (valueFieldText (c.value, c.decimals, c.scale, c.signedValue), c.expected)
            << c.value << " decimals " << c.decimals << " scale " << c.scale << " signed " << c.signedValue;
}

// Two conditions must hold together: no lower-case letter anywhere, and at least one letter.
// Digits, spaces and slashes are neutral, so "IN 2" passes while "48.0" fails for want of a
// letter.
TEST (GlassRules, CapsStyleNeedsCapitalsAndALetter)
{
    struct Case { const char* text; bool caps; };
    const Case cases[] = {
        { "SYSTEM", true }, { "DIM", true }, { "A/B", true }, { "IN 2", true },
        { "Save", false }, { "48.0", false }, { "+/-", false }, { "", false }, { "sYSTEM", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (usesCapsStyle (c.text), c.caps) << c.text;
}

// The fill is the thumb position minus the track's left edge, held between 0 and the width: 60 -
// 10 = 50, 5 - 10 = -5 becomes 0, and 400 - 10 = 390 becomes 100.
TEST (GlassRules, LinearTrackFillClampsToTheTrack)
{
    struct Case { float x, width, thumb, fill; };
    const Case cases[] = {
        { 10.0f, 100.0f, 60.0f,   50.0f },
        { 10.0f, 100.0f, 5.0f,    0.0f },
        { 10.0f, 100.0f, 400.0f,  100.0f },
        { 10.0f, 100.0f, 10.75f,  0.75f },   // within 1 px of the left edge: no fill drawn
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (linearTrackFillLength (c.x, c.width, c.thumb), c.fill) << c.thumb;
}

TEST (GlassRules, PillShadesByState)
{
    // The third state flag is enabled. Setting both of the first two flags has its own pair of
    // shades, so neither flag simply overrides the other.
    struct Case { GlassState state; juce::uint32 top, bottom; };
    const Case cases[] = {
        { { false, false, true },  0xFF1B1E24u, 0xFF15171Cu },
        { { true,  false, true },  0xFF272A30u, 0xFF222428u },
        { { false, true,  true },  0xFF181B20u, 0xFF131419u },
        { { true,  true,  true },  0xFF23262Bu, 0xFF1E2024u },
        // Disabled controls never take the hover or pressed shades.
        { { true,  true,  false }, 0xFF1B1E24u, 0xFF15171Cu },
        { { true,  false, false }, 0xFF1B1E24u, 0xFF15171Cu },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (glassPillTopColour (c.state).getARGB(), c.top);
        EXPECT_EQ (glassPillBottomColour (c.state).getARGB(), c.bottom);
    }
}

TEST (GlassRules, TextColourByEnabledAndHover)
{
    // The arguments are enabled, then hover. Disabled wins over hover, as it does for the pill
    // shades.
    EXPECT_EQ (glassTextColour (true, false), Palette::text);
    EXPECT_EQ (glassTextColour (true, true), Palette::textHi);
    EXPECT_EQ (glassTextColour (false, false), Palette::textDim);
    EXPECT_EQ (glassTextColour (false, true), Palette::textDim);
    EXPECT_EQ (glassFaintOutline().getARGB(), 0x14FFFFFFu);
}

// A plain knob maps p linearly from a0 to a1, draws its arc from a0 and ignores the neutral. A
// bipolar knob draws from the middle angle and maps each side of the neutral separately, so the
// neutral always points to the middle. With neutral 0.2, p = 0.1 is halfway up the lower side,
// giving -1.2, and p = 0.6 is (0.6 - 0.2) / 0.8 = 0.5 of the upper side, giving 1.2.
TEST (KnobGeometry, AnglesForPlainAndBipolarKnobs)
{
    const float a0 = -2.4f, a1 = 2.4f;   // middle 0

    // The arc flag is false where the value angle meets the arc's origin, leaving nothing to draw.
    // That includes the last row: p = 0.5 mapped linearly lands on the middle although the neutral
    // is 1.
    struct Case { const char* name; float p; bool bipolar; double neutral; float value, origin; bool arc; };
    const Case cases[] = {
        { "plain at start",       0.0f,  false, 0.5,  a0,    a0,   false },
        { "plain at quarter",     0.25f, false, 0.5,  -1.2f, a0,   true },
        { "plain at end",         1.0f,  false, 0.5,  a1,    a0,   true },
        { "bipolar at neutral",   0.5f,  true,  0.5,  0.0f,  0.0f, false },
        { "bipolar below",        0.25f, true,  0.5,  -1.2f, 0.0f, true },
        { "bipolar above",        0.75f, true,  0.5,  1.2f,  0.0f, true },
        { "off-centre neutral",   0.2f,  true,  0.2,  0.0f,  0.0f, false },
        { "below off-centre",     0.1f,  true,  0.2,  -1.2f, 0.0f, true },
        { "above off-centre",     0.6f,  true,  0.2,  1.2f,  0.0f, true },
        // A neutral at either end: the pointer follows p linearly, the arc still starts at the middle.
        { "neutral 0",            0.3f,  true,  0.0,  a0 + 0.3f * (a1 - a0), 0.0f, true },
        { "neutral 1",            0.5f,  true,  1.0,  0.0f,  0.0f, false },
    };

    for (const auto& c : cases)
    {
        const auto k = KnobGeometry::forSlider (0, 0, 60, 60, c.p, a0, a1, c.bipolar, c.neutral, Palette::accent);
        EXPECT_NEAR (k.valueAngle, c.value, 1.0e-5f) << c.name;
        EXPECT_NEAR (k.arcOrigin, c.origin, 1.0e-6f) << c.name;
        EXPECT_EQ (k.hasArc, c.arc) << c.name;
    }
}

TEST (KnobGeometry, CentreRadiusAndRadii)
{
    // The area loses 2 px on each side and the radius another 0.5: for 100 x 40 that is 36 / 2 -
    // 0.5 = 17.5. The track width is 0.095 of the radius but at least 2. At 2 x 2 the inner area
    // is empty and sits at (2, 2), hence that centre, and the radius goes negative; only the arc
    // and body radii are held at their minimums of 4 and 3.
    struct Case { int x, y, w, h; float cx, cy, r, t, arcR, bodyR; };
    const Case cases[] = {
        // 60 x 60: inner 56, r 27.5, t = max(2, 2.6125), R = r - 1.45 t, k = R - 2.2 t
        { 0, 0, 60, 60,    30.0f, 30.0f, 27.5f, 2.6125f, 27.5f - 1.45f * 2.6125f, 27.5f - 3.65f * 2.6125f },
        // wide area: the smaller side decides; offsets carry through
        { 10, 20, 100, 40, 60.0f, 40.0f, 17.5f, 2.0f,    14.6f, 10.2f },
        // tiny knobs keep their minimum radii
        { 0, 0, 10, 10,    5.0f, 5.0f, 2.5f, 2.0f, 4.0f, 3.0f },
        { 0, 0, 2, 2,      2.0f, 2.0f, -0.5f, 2.0f, 4.0f, 3.0f },
    };

    for (const auto& c : cases)
    {
        const auto k = KnobGeometry::forSlider (c.x, c.y, c.w, c.h, 0.5f, -2.0f, 2.0f, false, 0.5, Palette::accent);
        EXPECT_FLOAT_EQ (k.centreX, c.cx) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ (k.centreY, c.cy) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ (k.radius, c.r) << c.w << "x" << c.h;
        EXPECT_NEAR (k.trackWidth(), c.t, 1.0e-5f) << c.w << "x" << c.h;
        EXPECT_NEAR (k.arcRadius(), c.arcR, 1.0e-4f) << c.w << "x" << c.h;
        EXPECT_NEAR (k.bodyRadius(), c.bodyR, 1.0e-4f) << c.w << "x" << c.h;
    }
}

TEST (GlassFieldLayout, TextsFollowEachOtherFromTheLeft)
{
    const juce::Rectangle<float> area (0.0f, 0.0f, 120.0f, 26.0f);

    // Text widths are rounded up and each box gets 1 px spare: 20.3 becomes 21, then 22. The next
    // text is placed from the rounded width without the spare pixel, so the value starts at 9 + 21
    // + 7 = 37. Positions are therefore whole or half pixels, which floats hold exactly, and plain
    // equality is enough.
    const auto full = GlassFieldLayout::compute (area, true, 20.3f, 30.2f, true, 10.0f);
    EXPECT_EQ (full.caption, juce::Rectangle<float> (9.0f, 0.0f, 22.0f, 26.0f));
    EXPECT_EQ (full.value, juce::Rectangle<float> (37.0f, 0.0f, 32.0f, 26.0f));
    EXPECT_EQ (full.unit, juce::Rectangle<float> (37.0f + 31.0f + 5.0f, 0.5f, 11.0f, 26.0f));

    // No caption: the value starts at the pen; no unit: no unit room.
    const auto bare = GlassFieldLayout::compute (area, false, 0.0f, 30.0f, false, 0.0f);
    EXPECT_EQ (bare.caption.getWidth(), 0.0f);
    EXPECT_EQ (bare.value.getX(), 9.0f);
    EXPECT_EQ (bare.unit.getWidth(), 0.0f);

    // Texts keep their widths even past the field's right edge.
    const auto wide = GlassFieldLayout::compute ({ 0.0f, 0.0f, 40.0f, 20.0f }, true, 50.0f, 60.0f, true, 10.0f);
    EXPECT_GT (wide.unit.getRight(), 40.0f);
    EXPECT_EQ (wide.value.getWidth(), 61.0f);
}

TEST (PresetBoxLayout, TagAtTheRightNameInWhatIsLeft)
{
    // The tag's 40.2 is rounded up to 41 and padded by 2, then set against the right end of the
    // room. The name keeps what remains after an 8 px gap: 178 - 43 - 8 = 127.
    const auto wide = PresetBoxLayout::compute (200.0f, 28.0f, 40.2f);   // room 178, tag 43
    EXPECT_EQ (wide.tag, juce::Rectangle<float> (12.0f + 178.0f - 43.0f, 0.0f, 43.0f, 28.0f));
    EXPECT_EQ (wide.name, juce::Rectangle<int> (12, 0, 178 - 43 - 8, 28));

    // Very narrow: the tag takes all the room, the name none.
    const auto narrow = PresetBoxLayout::compute (20.0f, 28.0f, 40.0f);  // room 2
    EXPECT_EQ (narrow.tag.getWidth(), 2.0f);
    EXPECT_EQ (narrow.tag.getX(), 12.0f);
    // Subtracting the tag and the gap from a room of 2 would give -8, so the name's width has to
    // stop at zero.
    EXPECT_EQ (narrow.name.getWidth(), 0);
}

TEST (GlassProperties, PrecedenceAndPresence)
{
    // One set is filled step by step and nothing is removed, so each later result also shows which
    // property outranks those already there.
    juce::NamedValueSet p;
    EXPECT_EQ (GlassProperties::buttonKind (p), GlassProperties::ButtonKind::plain);
    EXPECT_EQ (GlassProperties::comboKind (p), GlassProperties::ComboKind::plain);
    EXPECT_EQ (GlassProperties::rotaryKind (p), GlassProperties::RotaryKind::knob);

    // Unlike the icon property, the pill property is read as a boolean: present but false still
    // means a plain button.
    p.set ("glassPill", false);
    EXPECT_EQ (GlassProperties::buttonKind (p), GlassProperties::ButtonKind::plain);
    p.set ("glassPill", true);
    EXPECT_EQ (GlassProperties::buttonKind (p), GlassProperties::ButtonKind::pill);
    p.set ("glassIcon", "");                     // presence counts, whatever the value
    EXPECT_EQ (GlassProperties::buttonKind (p), GlassProperties::ButtonKind::icon);

    p.set ("glassPreset", "USER");
    EXPECT_EQ (GlassProperties::comboKind (p), GlassProperties::ComboKind::preset);
    // The preset property is still set here, so this shows the field property winning. The same
    // property also switches a rotary from knob to field.
    p.set ("glassField", "");
    EXPECT_EQ (GlassProperties::comboKind (p), GlassProperties::ComboKind::field);
    EXPECT_EQ (GlassProperties::rotaryKind (p), GlassProperties::RotaryKind::field);
}

TEST (GlassProperties, DefaultsWhenAbsentAndValuesWhenSet)
{
    juce::NamedValueSet p;
    EXPECT_EQ (GlassProperties::decimalPlaces (p), 1);
    EXPECT_EQ (GlassProperties::valueScale (p), 1.0);
    EXPECT_FALSE (GlassProperties::isSigned (p));
    EXPECT_EQ (GlassProperties::unitText (p), "");
    EXPECT_FALSE (GlassProperties::isBipolar (p));
    EXPECT_EQ (GlassProperties::neutralPosition (p), 0.5);
    EXPECT_FALSE (GlassProperties::hasPhones (p));

    // An explicit 0 must survive as 0 and not be mistaken for an absent property, whose default is
    // 1.
    p.set ("glassDecimals", 0);
    p.set ("glassScale", 0.001);
    p.set ("glassSigned", true);
    p.set ("glassUnit", "dB");
    p.set ("bipolar", true);
    p.set ("neutral", 0.25);
    p.set ("glassPhones", true);
    EXPECT_EQ (GlassProperties::decimalPlaces (p), 0);
    EXPECT_EQ (GlassProperties::valueScale (p), 0.001);
    EXPECT_TRUE (GlassProperties::isSigned (p));
    EXPECT_EQ (GlassProperties::unitText (p), "dB");
    EXPECT_TRUE (GlassProperties::isBipolar (p));
    EXPECT_EQ (GlassProperties::neutralPosition (p), 0.25);
    EXPECT_TRUE (GlassProperties::hasPhones (p));
}

TEST (GlassProperties, IconNamesSelectGlyphsElseHelp)
{
    // Matching is exact and case-sensitive, so "Prev" misses. Any name without a match falls back
    // to the help glyph instead of failing, which means a misspelt name shows up as help.
    struct Case { const char* name; IconGlyph glyph; };
    const Case cases[] = {
        { "prev", IconGlyph::prev }, { "next", IconGlyph::next }, { "mini", IconGlyph::mini },
        { "gear", IconGlyph::gear }, { "help", IconGlyph::help }, { "", IconGlyph::help },
        { "Prev", IconGlyph::help }, { "phones", IconGlyph::help },
    };

    for (const auto& c : cases)
        EXPECT_EQ (iconGlyphForName (c.name), c.glyph) << c.name;
}
