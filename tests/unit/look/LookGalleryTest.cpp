#include <gtest/gtest.h>

#include "look/KaveloLookAndFeel.h"
#include "look/Palette.h"
#include "look/glass/GlassPainters.h"
#include "tests/support/GalleryFixture.h"
#include "tests/support/TestSupport.h"

#include <cmath>
#include <memory>
#include <vector>

// The look's gallery: every glass painter in its states, painted headless through
// the look's overrides, saved as look_gallery.png in the artifact folder and probed
// for the colours and geometry the painters promise.
//
// To add rows (widgets, panel painters), add a function like addButtonRows that
// appends rows to the gallery and records their indices in LookGallery::Rows, and
// call it from build.

namespace
{
    using Cell = TestSupport::Gallery::Cell;
    constexpr float pi = juce::MathConstants<float>::pi;
    constexpr float rotaryStart = -0.75f * pi, rotaryEnd = 0.75f * pi;

    struct LookGallery
    {
        KaveloLookAndFeel look;
        TestSupport::Gallery gallery { Palette::background, Palette::textDim };
        std::vector<std::unique_ptr<juce::Component>> components;   // painted by the cells

        struct Rows
        {
            int pill = -1, button = -1, toggle = -1, icon = -1, combo = -1, field = -1,
                knob = -1, linear = -1, misc = -1;
        } rows;

        template <typename ComponentType, typename... Args>
        ComponentType& make (Args&&... args)
        {
            components.push_back (std::make_unique<ComponentType> (std::forward<Args> (args)...));
            return static_cast<ComponentType&> (*components.back());
        }

        // --- cells -----------------------------------------------------------

        Cell pillCell (juce::String caption, GlassState state)
        {
            return { caption, 100, 28, [state] (juce::Graphics& g, juce::Rectangle<int> area)
                     {
                         drawGlassPill (g, area.toFloat(), state, 7.0f, juce::Colours::white.withAlpha (0.08f));
                     } };
        }

        Cell buttonCell (juce::String caption, juce::Button& button, bool highlighted, bool down, int width = 100)
        {
            return { caption, width, 28, [this, &button, highlighted, down] (juce::Graphics& g, juce::Rectangle<int> area)
                     {
                         button.setBounds (area);
                         look.drawButtonBackground (g, button, {}, highlighted, down);
                     } };
        }

        Cell comboCell (juce::String caption, juce::ComboBox& box, bool down, int width = 120)
        {
            return { caption, width, 26, [this, &box, down] (juce::Graphics& g, juce::Rectangle<int> area)
                     {
                         box.setBounds (area);
                         look.drawComboBox (g, area.getWidth(), area.getHeight(), down, 0, 0, 0, 0, box);
                     } };
        }

        Cell rotaryCell (juce::String caption, juce::Slider& slider, int width, int height)
        {
            return { caption, width, height, [this, &slider] (juce::Graphics& g, juce::Rectangle<int> area)
                     {
                         slider.setBounds (area);
                         const auto p = (float) slider.valueToProportionOfLength (slider.getValue());
                         look.drawRotarySlider (g, 0, 0, area.getWidth(), area.getHeight(), p,
                                                rotaryStart, rotaryEnd, slider);
                     } };
        }

        Cell linearCell (juce::String caption, juce::Slider& slider, float thumb)
        {
            return { caption, 160, 22, [this, &slider, thumb] (juce::Graphics& g, juce::Rectangle<int> area)
                     {
                         slider.setBounds (area);
                         look.drawLinearSlider (g, 0, 0, area.getWidth(), area.getHeight(), thumb, 0.0f,
                                                (float) area.getWidth(), slider.getSliderStyle(), slider);
                     } };
        }

        // --- components ------------------------------------------------------

        juce::TextButton& button (juce::String text, bool on = false, bool enabled = true)
        {
            auto& b = make<juce::TextButton> (text);
            b.setClickingTogglesState (true);
            b.setToggleState (on, juce::dontSendNotification);
            b.setEnabled (enabled);
            return b;
        }

        juce::TextButton& togglePill (juce::String text, bool on, bool enabled = true, bool phones = false)
        {
            auto& b = button (text, on, enabled);
            b.getProperties().set ("glassPill", true);
            if (phones)
                b.getProperties().set ("glassPhones", true);
            return b;
        }

        juce::TextButton& iconPill (juce::String glyph, bool enabled = true)
        {
            auto& b = button ({}, false, enabled);
            b.getProperties().set ("glassIcon", glyph);
            return b;
        }

        juce::ComboBox& combo (juce::String text, bool enabled = true)
        {
            auto& c = make<juce::ComboBox>();
            c.addItem (text, 1);
            c.setSelectedId (1, juce::dontSendNotification);
            c.setEnabled (enabled);
            return c;
        }

        juce::Slider& valueField (juce::String caption, double value, juce::NamedValueSet props, bool enabled = true)
        {
            auto& s = make<juce::Slider> (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
            s.setRange (-10000.0, 10000.0, 0.0);
            s.setValue (value, juce::dontSendNotification);
            s.getProperties() = props;
            s.getProperties().set ("glassField", caption);
            s.setEnabled (enabled);
            return s;
        }

        juce::Slider& knob (double value, bool bipolar = false, double neutral = -1.0)
        {
            auto& s = make<juce::Slider> (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
            s.setRange (0.0, 1.0, 0.0);
            s.setValue (value, juce::dontSendNotification);
            if (bipolar)
                s.getProperties().set ("bipolar", true);
            if (neutral >= 0.0)
                s.getProperties().set ("neutral", neutral);
            return s;
        }

        juce::Slider& linear (double value)
        {
            auto& s = make<juce::Slider> (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
            s.setRange (-24.0, 24.0, 0.1);
            s.setValue (value, juce::dontSendNotification);
            return s;
        }

        // --- rows ------------------------------------------------------------

        void addPillRows()
        {
            rows.pill = gallery.addRow ("glass pill", {
                pillCell ("normal",        { false, false, true }),
                pillCell ("hover",         { true,  false, true }),
                pillCell ("down",          { false, true,  true }),
                pillCell ("hover+down",    { true,  true,  true }),
                pillCell ("disabled h+d",  { true,  true,  false }),
            });
        }

        void addButtonRows()
        {
            auto& save = button ("Save");
            auto& saveOff = button ("Save", false, false);
            auto& saveOn = button ("Save", true);
            auto& system = button ("SYSTEM", true);
            auto& digits = button ("48.0");
            auto& onDisabled = button ("SYSTEM", true, false);

            rows.button = gallery.addRow ("plain button", {
                buttonCell ("normal", save, false, false),
                buttonCell ("hover", save, true, false),
                buttonCell ("down", save, true, true),
                buttonCell ("disabled", saveOff, true, true),
                buttonCell ("on", saveOn, false, false),
                buttonCell ("caps on hover", system, true, false),
                buttonCell ("digits", digits, false, false),
                buttonCell ("on disabled", onDisabled, false, false),
            });

            auto& dimOff = togglePill ("dim", false);
            auto& dimOn = togglePill ("dim", true);
            auto& dimOnDisabled = togglePill ("dim", true, false);
            auto& dimOffDisabled = togglePill ("dim", false, false);
            auto& sysOff = togglePill ("system", false, true, true);
            auto& sysOn = togglePill ("system", true, true, true);
            auto& sysOnDisabled = togglePill ("system", true, false, true);

            rows.toggle = gallery.addRow ("toggle pill", {
                buttonCell ("off", dimOff, false, false),
                buttonCell ("off hover", dimOff, true, false),
                buttonCell ("on", dimOn, false, false),
                buttonCell ("on hover", dimOn, true, false),
                buttonCell ("on disabled", dimOnDisabled, true, false),
                buttonCell ("off disabled", dimOffDisabled, true, false),
                buttonCell ("phones off", sysOff, false, false, 110),
                buttonCell ("phones on", sysOn, false, false, 110),
                buttonCell ("phones disabled", sysOnDisabled, false, false, 110),
            });

            auto& prev = iconPill ("prev");
            auto& next = iconPill ("next");
            auto& mini = iconPill ("mini");
            auto& gear = iconPill ("gear");
            auto& help = iconPill ("help");
            auto& empty = iconPill ("");
            auto& nextOff = iconPill ("next", false);

            rows.icon = gallery.addRow ("icon pill", {
                buttonCell ("prev", prev, false, false, 40),
                buttonCell ("next", next, false, false, 40),
                buttonCell ("mini", mini, false, false, 40),
                buttonCell ("gear", gear, false, false, 40),
                buttonCell ("help", help, false, false, 40),
                buttonCell ("\"\"", empty, false, false, 40),
                buttonCell ("hover", gear, true, false, 40),
                buttonCell ("disabled", nextOff, true, true, 40),
            });
        }

        void addComboRows()
        {
            auto& hann = combo ("Hann");
            auto& minus = combo ("-12 dB");
            auto& hannOff = combo ("Hann", false);
            auto& fft = combo ("4096");
            fft.getProperties().set ("glassField", "FFT");
            fft.getProperties().set ("glassUnit", "pt");
            auto& factory = combo ("Default");
            factory.getProperties().set ("glassPreset", "FACTORY");
            auto& user = combo ("My very long preset name");
            user.getProperties().set ("glassPreset", "USER");
            auto& narrow = combo ("Default");
            narrow.getProperties().set ("glassPreset", "FACTORY");
            auto& nothing = make<juce::ComboBox>();
            nothing.setTextWhenNothingSelected ("Default");
            nothing.getProperties().set ("glassPreset", "USER");

            rows.combo = gallery.addRow ("combo box", {
                comboCell ("plain word", hann, false),
                comboCell ("plain number", minus, false),
                comboCell ("down", hann, true),
                comboCell ("disabled", hannOff, false),
                comboCell ("field", fft, false),
                comboCell ("preset", factory, false, 200),
                comboCell ("preset long", user, false, 200),
                comboCell ("preset narrow", narrow, false, 40),
                comboCell ("nothing selected", nothing, false, 200),
            });
        }

        void addFieldRows()
        {
            juce::NamedValueSet gain;
            gain.set ("glassUnit", "dB");
            gain.set ("glassSigned", true);

            juce::NamedValueSet negativeZero = gain;
            negativeZero.set ("glassScale", -1.0);   // 0 x -1 is a negative zero

            juce::NamedValueSet time;
            time.set ("glassScale", 0.001);
            time.set ("glassDecimals", 2);
            time.set ("glassUnit", "s");

            juce::NamedValueSet range;
            range.set ("glassDecimals", 0);
            range.set ("glassUnit", "dB");

            rows.field = gallery.addRow ("value field", {
                rotaryCell ("signed", valueField ("IN", -3.5, gain), 130, 26),
                rotaryCell ("+0", valueField ("OUT", 0.0, gain), 130, 26),
                rotaryCell ("-0", valueField ("OUT", 0.0, negativeZero), 130, 26),
                rotaryCell ("scaled", valueField ("TIME", 1500.0, time), 130, 26),
                rotaryCell ("decimals 0", valueField ("RANGE", 96.0, range), 130, 26),
                rotaryCell ("no caption", valueField ("", 12.0, {}), 130, 26),
                rotaryCell ("disabled", valueField ("IN", 6.0, gain, false), 130, 26),
            });
        }

        void addKnobRows()
        {
            rows.knob = gallery.addRow ("knob", {
                rotaryCell ("p 0", knob (0.0), 48, 48),
                rotaryCell ("p 0.35", knob (0.35), 48, 48),
                rotaryCell ("p 1", knob (1.0), 48, 48),
                rotaryCell ("bipolar 0.5", knob (0.5, true), 48, 48),
                rotaryCell ("bipolar 0.2", knob (0.2, true), 48, 48),
                rotaryCell ("bipolar 0.8", knob (0.8, true), 48, 48),
                rotaryCell ("neutral 0, p 0.3", knob (0.3, true, 0.0), 48, 48),
                rotaryCell ("neutral .25 at .25", knob (0.25, true, 0.25), 48, 48),
                rotaryCell ("large", knob (0.7), 96, 96),
            });
        }

        void addLinearRows()
        {
            rows.linear = gallery.addRow ("linear slider", {
                linearCell ("thumb at 0.5 px", linear (-24.0), 0.5f),
                linearCell ("35 %", linear (-7.2), 56.0f),
                linearCell ("full", linear (24.0), 160.0f),
            });
        }

        void addMiscRows()
        {
            rows.misc = gallery.addRow ("call-out, tooltip", {
                { "call-out", 120, 60, [this] (juce::Graphics& g, juce::Rectangle<int> area)
                  {
                      juce::Path outline;
                      outline.addRoundedRectangle (area.toFloat().reduced (4.0f), 6.0f);
                      juce::Image cache;
                      juce::Component parent, content;
                      parent.setBounds (0, 0, 300, 300);
                      content.setSize (40, 20);
                      juce::CallOutBox box (content, { 100, 100, 10, 10 }, &parent);
                      look.drawCallOutBoxBackground (box, g, outline, cache);
                  } },
                { "tooltip", 300, 24, [this] (juce::Graphics& g, juce::Rectangle<int> area)
                  {
                      look.drawTooltip (g, "Unavailable in system-audio mode", area.getWidth(), area.getHeight());
                  } },
                { "combo arrow", 40, 26, [] (juce::Graphics& g, juce::Rectangle<int> area)
                  {
                      drawComboArrow (g, area.toFloat(), Palette::textDim);
                  } },
                { "phones", 40, 28, [] (juce::Graphics& g, juce::Rectangle<int> area)
                  {
                      drawIcon (g, area.toFloat(), IconGlyph::phones, Palette::textHi);
                  } },
            });
        }

        static constexpr const char* imageName = "look_gallery.png";

        void build()
        {
            look.setupColours();
            addPillRows();
            addButtonRows();
            addComboRows();
            addFieldRows();
            addKnobRows();
            addLinearRows();
            addMiscRows();
            gallery.render();
        }
    };

    // Channels within tol of the expected colour (alpha ignored: the gallery is opaque).
    ::testing::AssertionResult near (juce::Colour actual, juce::Colour expected, int tol = 2)
    {
        const auto close = [tol] (int a, int b) { return std::abs (a - b) <= tol; };
        if (close (actual.getRed(), expected.getRed()) && close (actual.getGreen(), expected.getGreen())
            && close (actual.getBlue(), expected.getBlue()))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << actual.toDisplayString (false) << " is not near "
                                             << expected.toDisplayString (false);
    }

    int brightness (juce::Colour c)  { return std::max ({ (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue() }); }

    // The brightest channel inside a part of a cell.
    int brightestIn (const TestSupport::Gallery& gallery, int row, int cell, juce::Rectangle<int> part)
    {
        int best = 0;
        for (int y = part.getY(); y < part.getBottom(); ++y)
            for (int x = part.getX(); x < part.getRight(); ++x)
                best = std::max (best, brightness (gallery.pixel (row, cell, x, y)));
        return best;
    }

    bool sameCells (const TestSupport::Gallery& gallery, int rowA, int cellA, int rowB, int cellB)
    {
        const auto a = gallery.cellArea (rowA, cellA), b = gallery.cellArea (rowB, cellB);
        if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (gallery.pixel (rowA, cellA, x, y) != gallery.pixel (rowB, cellB, x, y))
                    return false;
        return true;
    }

    juce::Colour over (juce::Colour top, juce::Colour under)  { return under.overlaidWith (top); }

    using LookGalleryTest = TestSupport::GalleryFixture<LookGallery>;
}

TEST_F (LookGalleryTest, PillGradientByState)
{
    const auto& g = gallery();
    const int r = rows().pill;
    const auto mid = [] (juce::uint32 top, juce::uint32 bottom)
    {
        return juce::Colour (top).interpolatedWith (juce::Colour (bottom), 14.5f / 28.0f);
    };

    EXPECT_TRUE (near (g.pixel (r, 0, 50, 14), mid (0xFF1B1E24u, 0xFF15171Cu)));
    EXPECT_TRUE (near (g.pixel (r, 1, 50, 14), mid (0xFF272A30u, 0xFF222428u)));
    EXPECT_TRUE (near (g.pixel (r, 2, 50, 14), mid (0xFF181B20u, 0xFF131419u)));
    EXPECT_TRUE (near (g.pixel (r, 3, 50, 14), mid (0xFF23262Bu, 0xFF1E2024u)));

    // Disabled: no hover or pressed shades, whatever the flags.
    EXPECT_TRUE (sameCells (g, r, 4, r, 0));
}

TEST_F (LookGalleryTest, PillHighlightRowAndFaintOutline)
{
    const auto& g = gallery();
    const int r = rows().pill;

    // Row 1 carries white at 0.05 over the gradient; row 0 the outline, white at 0.08.
    const auto row2 = g.pixel (r, 0, 50, 2);
    EXPECT_TRUE (near (g.pixel (r, 0, 50, 1), over (juce::Colours::white.withAlpha (0.05f), row2), 3));
    EXPECT_TRUE (near (g.pixel (r, 0, 50, 0), over (juce::Colour (0x14FFFFFFu), juce::Colour (0xFF1B1E24u)), 3));

    // The highlight stops short of the corners: at x = 3 row 1 is plain gradient plus outline curve only.
    EXPECT_LT (brightness (g.pixel (r, 0, 50, 1)) - brightness (row2), 14);
    EXPECT_GT (brightness (g.pixel (r, 0, 50, 1)) - brightness (row2), 8);

    // Outside the rounded corner the gallery background shows.
    EXPECT_TRUE (near (g.pixel (r, 0, 0, 0), Palette::background, 3));
}

TEST_F (LookGalleryTest, TogglePillDotOutlineAndText)
{
    const auto& g = gallery();
    const int r = rows().toggle;
    const juce::Rectangle<int> textArea (22, 4, 100 - 29, 20);

    // Lit: the dot in the accent, the outline in the accent at 0.75, a glow around the dot.
    EXPECT_TRUE (near (g.pixel (r, 2, 13, 14), Palette::accent, 3));
    EXPECT_GT (g.pixel (r, 2, 50, 0).getRed(), 150);
    EXPECT_GT ((int) g.pixel (r, 2, 13, 9).getRed() - (int) g.pixel (r, 0, 13, 9).getRed(), 4);

    // Not lit (off, or on but disabled): a dim ring, the centre stays dark.
    for (int cell : { 0, 4, 5 })
    {
        EXPECT_LT (brightness (g.pixel (r, cell, 13, 14)), 0x40) << cell;
        EXPECT_GT (brightness (g.pixel (r, cell, 10, 14)), 0x60) << cell;
        EXPECT_LT (g.pixel (r, cell, 50, 0).getRed(), 0x40) << cell;
    }

    // Text: text when off, textHi on hover or lit, and dimmed whenever disabled.
    const auto dimLevel = brightness (Palette::textDim);
    const auto offText = brightestIn (g, r, 0, textArea);
    const auto hoverText = brightestIn (g, r, 1, textArea);
    const auto litText = brightestIn (g, r, 2, textArea);
    EXPECT_GT (offText, dimLevel + 15);
    EXPECT_LE (offText, brightness (Palette::text) + 2);
    EXPECT_GT (hoverText, offText + 10);
    EXPECT_GT (litText, offText + 10);
    EXPECT_LE (brightestIn (g, r, 4, textArea), dimLevel + 2);   // on, disabled
    EXPECT_LE (brightestIn (g, r, 5, textArea), dimLevel + 2);   // off, disabled
    EXPECT_LE (brightestIn (g, r, 8, { 22, 4, 110 - 29 - 26, 20 }), dimLevel + 2);

    // The headphones glyph sits at the right end: bright when on, absent without glassPhones.
    EXPECT_GT (brightestIn (g, r, 7, { 110 - 24, 6, 20, 16 }), 0xE0);
    EXPECT_LT (brightestIn (g, r, 2, { 100 - 22, 6, 18, 16 }), 0x40);
}

TEST_F (LookGalleryTest, PlainButtonOutlineRingAndText)
{
    const auto& g = gallery();
    const int r = rows().button;
    const juce::Rectangle<int> textArea (6, 4, 88, 20);

    // On: outline in the accent at 0.7 and an inner ring at 0.25 (the red-over-green tint).
    EXPECT_GT (g.pixel (r, 4, 50, 0).getRed(), 140);
    EXPECT_GT ((int) g.pixel (r, 4, 50, 1).getRed() - (int) g.pixel (r, 4, 50, 1).getGreen(), 15);
    EXPECT_LT ((int) g.pixel (r, 0, 50, 1).getRed() - (int) g.pixel (r, 0, 50, 1).getGreen(), 5);

    const auto dimLevel = brightness (Palette::textDim);
    EXPECT_GT (brightestIn (g, r, 0, textArea), dimLevel + 15);
    EXPECT_GT (brightestIn (g, r, 1, textArea), brightestIn (g, r, 0, textArea) + 10);   // hover: textHi
    EXPECT_LE (brightestIn (g, r, 3, textArea), dimLevel + 2);                           // disabled
    EXPECT_LE (brightestIn (g, r, 7, textArea), dimLevel + 2);

    // A disabled button never takes the hover or pressed shades: same pill as normal at the sides.
    EXPECT_EQ (g.pixel (r, 3, 3, 14), g.pixel (r, 0, 3, 14));
}

TEST_F (LookGalleryTest, IconGlyphsWhereTheyBelong)
{
    const auto& g = gallery();
    const int r = rows().icon;
    const int cx = 20, cy = 14;

    // prev points left, next right: the apex of the chevron is the brightest point of the centre row.
    auto brightestColumn = [&] (int cell)
    {
        int bestX = 0, best = -1;
        for (int x = 0; x < 40; ++x)
            if (auto b = brightness (g.pixel (r, cell, x, cy)); b > best)
                best = b, bestX = x;
        return bestX;
    };
    EXPECT_LT (brightestColumn (0), cx);
    EXPECT_GE (brightestColumn (1), cx);

    // Gear: dark hub centre, teeth along the axes and diagonals, hub ring at radius 2.2.
    EXPECT_LT (brightness (g.pixel (r, 3, cx, cy)), 0x50);
    EXPECT_GT (brightness (g.pixel (r, 3, cx + 5, cy)), 0x80);
    EXPECT_GT (brightness (g.pixel (r, 3, cx, cy + 5)), 0x80);
    EXPECT_GT (brightness (g.pixel (r, 3, cx - 6, cy)), 0x60);
    EXPECT_GT (brightness (g.pixel (r, 3, cx + 3, cy + 3)), 0x60);

    // Unknown and empty glyph names draw the help glyph.
    EXPECT_TRUE (sameCells (g, r, 4, r, 5));
    EXPECT_GT (brightestIn (g, r, 4, { 12, 4, 16, 20 }), 0xA0);

    // Disabled icons are dim.
    EXPECT_LE (brightestIn (g, r, 7, { 0, 2, 40, 24 }), brightness (Palette::textDim) + 2);
}

TEST_F (LookGalleryTest, ComboBoxFieldsAndPresetBox)
{
    const auto& g = gallery();
    const int r = rows().combo;
    const auto dimLevel = brightness (Palette::textDim);

    // Plain field: arrow in textDim at R - 7 .. R, M .. M + 4.5 (R = w - 8, M = h/2 - 2).
    EXPECT_TRUE (near (g.pixel (r, 0, 108, 12), Palette::textDim, 3));
    EXPECT_GT (brightestIn (g, r, 0, { 9, 4, 80, 18 }), dimLevel + 30);      // text in textHi
    EXPECT_LE (brightestIn (g, r, 3, { 9, 4, 80, 18 }), dimLevel + 2);       // disabled text

    // Field: the well is 0xFF040507 below the inner shade, darker still at the top.
    EXPECT_TRUE (near (g.pixel (r, 4, 110, 20), juce::Colour (0xFF040507u), 1));
    EXPECT_LE (g.pixel (r, 4, 110, 1).getBlue(), 4);

    // Preset box: tag at the right end in textDim, the name in textHi from x = 12.
    const auto tagLevel = brightestIn (g, r, 5, { 130, 4, 60, 18 });
    EXPECT_GT (tagLevel, dimLevel - 20);
    EXPECT_LE (tagLevel, dimLevel + 2);
    EXPECT_GT (brightestIn (g, r, 5, { 12, 4, 60, 18 }), 0xE8);
    EXPECT_LT (brightestIn (g, r, 5, { 2, 4, 8, 18 }), 0x40);               // nothing left of x = 12

    // A narrow preset box gives the name no room: nothing in textHi.
    EXPECT_LE (brightestIn (g, r, 7, { 0, 2, 40, 22 }), dimLevel + 2);

    // Nothing selected: the box's placeholder text shows as the name.
    EXPECT_GT (brightestIn (g, r, 8, { 12, 4, 60, 18 }), 0xE8);
}

TEST_F (LookGalleryTest, ValueFieldsShowNegativeZeroAsPlusZero)
{
    const auto& g = gallery();
    const int r = rows().field;

    EXPECT_TRUE (sameCells (g, r, 1, r, 2));
    EXPECT_FALSE (sameCells (g, r, 0, r, 1));

    // Disabled fields draw their value in textDim.
    EXPECT_LE (brightestIn (g, r, 6, { 0, 0, 130, 26 }), brightness (Palette::textDim) + 2);
    EXPECT_GT (brightestIn (g, r, 0, { 0, 0, 130, 26 }), 0xE8);

    // No caption: the value starts at x = 9, so nothing is drawn before it.
    EXPECT_LT (brightestIn (g, r, 5, { 2, 6, 6, 14 }), 0x30);
}

TEST_F (LookGalleryTest, KnobTrackBodyArcAndPointer)
{
    const auto& g = gallery();
    const int r = rows().knob;

    // 48 x 48: centre 24, radius 21.5, track 2.0425 wide, arc radius about 18.54.
    const auto t = std::max (2.0f, 0.095f * 21.5f);
    const auto arcR = 21.5f - 1.45f * t;
    auto onArc = [&] (float angle)
    {
        return juce::Point<int> ((int) std::floor (24.0f + arcR * std::sin (angle)),
                                 (int) std::floor (24.0f - arcR * std::cos (angle)));
    };

    // Body centre: surface brightened by 0.1.
    for (int cell = 0; cell < 8; ++cell)
        EXPECT_TRUE (near (g.pixel (r, cell, 24, 24), juce::Colour (0xFF27292Du), 1)) << cell;

    // No arc at p 0: the top of the track is surfaceRaised; at p 1 the arc covers it in the accent.
    const auto top = onArc (0.0f);
    EXPECT_TRUE (near (g.pixel (r, 0, top.x, top.y), Palette::surfaceRaised, 3));
    EXPECT_TRUE (near (g.pixel (r, 2, top.x, top.y), Palette::accent, 3));

    // Bipolar at the middle: no arc, pointer straight up in text.
    EXPECT_TRUE (near (g.pixel (r, 3, top.x, top.y), Palette::surfaceRaised, 3));
    const auto pointer = g.pixel (r, 3, 24, 15);
    EXPECT_GT (brightness (pointer), 0x90);
    EXPECT_LT (std::abs ((int) pointer.getRed() - (int) pointer.getBlue()), 0x20);

    // Bipolar below and above the middle: the arc runs from the top to the value side only.
    const auto upperLeft = onArc (-0.25f * pi), upperRight = onArc (0.25f * pi);
    EXPECT_TRUE (near (g.pixel (r, 4, upperLeft.x, upperLeft.y), Palette::accent, 16));
    EXPECT_TRUE (near (g.pixel (r, 4, upperRight.x, upperRight.y), Palette::surfaceRaised, 6));
    EXPECT_TRUE (near (g.pixel (r, 5, upperRight.x, upperRight.y), Palette::accent, 16));
    EXPECT_TRUE (near (g.pixel (r, 5, upperLeft.x, upperLeft.y), Palette::surfaceRaised, 6));

    // Neutral at the end: the arc still starts at the middle (top lit) while p 0.3 lies left of it.
    EXPECT_TRUE (near (g.pixel (r, 6, upperLeft.x, upperLeft.y), Palette::accent, 16));
    EXPECT_TRUE (near (g.pixel (r, 6, upperRight.x, upperRight.y), Palette::surfaceRaised, 6));

    // At its neutral position a bipolar knob shows no arc.
    EXPECT_TRUE (near (g.pixel (r, 7, top.x, top.y), Palette::surfaceRaised, 3));
    EXPECT_TRUE (near (g.pixel (r, 7, upperLeft.x, upperLeft.y), Palette::surfaceRaised, 6));

    // With an arc the pointer is the accent brightened by 0.35: at p 1 it points down-right.
    const auto k = arcR - 2.2f * t;
    const auto a = rotaryEnd, d = 0.65f * k;
    const auto tip = g.pixel (r, 2, (int) std::floor (24.0f + d * std::sin (a)), (int) std::floor (24.0f - d * std::cos (a)));
    EXPECT_TRUE (near (tip, juce::Colour (0xFFE597F5u), 12));
}

TEST_F (LookGalleryTest, LinearTrackFillAndMarker)
{
    const auto& g = gallery();
    const int r = rows().linear;
    const auto track = juce::Colour (0xFF101114u);

    // Thumb within 1 px of the left edge: no fill, no marker.
    EXPECT_TRUE (near (g.pixel (r, 0, 3, 3), track, 1));
    EXPECT_TRUE (near (g.pixel (r, 0, 1, 11), track, 2));

    // 35 %: accent at 0.85 up to x 56, a 1.5 px marker at its end, bare track after it.
    EXPECT_TRUE (near (g.pixel (r, 1, 20, 3), over (juce::Colour (0xD9DC73F2u), track), 2));
    EXPECT_TRUE (near (g.pixel (r, 1, 55, 3), juce::Colour (0xFFE493F5u), 2));
    EXPECT_TRUE (near (g.pixel (r, 1, 120, 3), track, 1));

    // Outline in line colour along the bottom edge of the bare part.
    EXPECT_TRUE (near (g.pixel (r, 1, 120, 21), Palette::line, 2));
}

TEST_F (LookGalleryTest, TooltipAndCallOut)
{
    const auto& g = gallery();
    const int r = rows().misc;

    EXPECT_TRUE (near (g.pixel (r, 0, 60, 30), over (juce::Colour (0xE6121419u), Palette::background), 1));
    EXPECT_TRUE (near (g.pixel (r, 1, 3, 3), juce::Colour (0xFF1D1F23u), 1));
    EXPECT_TRUE (near (g.pixel (r, 2, 28, 12), Palette::textDim, 3));   // arrow: R = 32, M = 11
}
