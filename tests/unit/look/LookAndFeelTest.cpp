/*
 * Paints parts of the look into offscreen images and checks the result either by probing single
 * pixels against known colours or by comparing whole images exactly. The whole-image tests paint a
 * component or an override of the look, then paint the expected result directly with the glass
 * painters, so text or layers added by the framework show up as a difference. TEST_F cases get a
 * look with its colours already set up. The palette's flat colour is process-wide, so the test
 * that changes it also puts it back.
 */
#include <gtest/gtest.h>

#include "look/KaveloLookAndFeel.h"
#include "look/Palette.h"
#include "look/glass/GlassPainters.h"
#include "look/glass/KnobGeometry.h"
#include "look/text/FontShim.h"
#include "look/text/MakeFont.h"
#include "look/text/TextStyles.h"
#include "tests/support/TestSupport.h"

namespace
{
    class LookAndFeelTest : public ::testing::Test
    {
    protected:
        // Runs before each TEST_F body on a newly built fixture, so colours changed on the look in
        // one test cannot reach the next.
        void SetUp() override { look.setupColours(); }

        KaveloLookAndFeel look;
    };

    // Channels within tol of the expected ARGB (images keep premultiplied pixels).
    ::testing::AssertionResult near (juce::Colour actual, juce::uint32 expectedArgb, int tol = 1)
    {
        const juce::Colour e (expectedArgb);
        // The 8-bit channels are widened to int, so a difference can go below zero before abs.
        // With tol 1, an expected 0xE6 accepts 0xE5 to 0xE7.
        const auto close = [tol] (int a, int b) { return std::abs (a - b) <= tol; };
        if (close (actual.getAlpha(), e.getAlpha()) && close (actual.getRed(), e.getRed())
            && close (actual.getGreen(), e.getGreen()) && close (actual.getBlue(), e.getBlue()))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << actual.toDisplayString (true) << " is not near "
                                             << e.toDisplayString (true);
    }

    // Compares exactly, with no tolerance. The right and bottom edges are exclusive, so an empty
    // area gives 0.
    int countPixelsDifferentFrom (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y) != colour)
                    ++n;
        return n;
    }
}

TEST_F (LookAndFeelTest, ColourTable)
{
    using namespace juce;
    // The colours include alpha, so 0x00000000 means fully transparent and not black.
    struct Case { int id; uint32 argb; const char* name; };
    const Case cases[] = {
        { ResizableWindow::backgroundColourId,      0xFF07080Bu, "window background" },
        { ComboBox::textColourId,                   0xFFC3C9D2u, "combo text" },
        { ComboBox::backgroundColourId,             0x00000000u, "combo background" },
        { ComboBox::arrowColourId,                  0xFFDC73F2u, "combo arrow" },
        { PopupMenu::backgroundColourId,            0xFF121419u, "menu background" },
        { PopupMenu::textColourId,                  0xFFC3C9D2u, "menu text" },
        { PopupMenu::highlightedBackgroundColourId, 0xFFDC73F2u, "menu highlight" },
        { PopupMenu::highlightedTextColourId,       0xFF07080Bu, "menu highlighted text" },
        { Label::textColourId,                      0xFFC3C9D2u, "label text" },
        { TextButton::textColourOffId,              0xFFC3C9D2u, "button text off" },
        { TextButton::textColourOnId,               0xFF07080Bu, "button text on" },
        { TextButton::buttonColourId,               0xFF121419u, "button" },
        { TextButton::buttonOnColourId,             0xFFDC73F2u, "button on" },
        { TextEditor::textColourId,                 0xFFC3C9D2u, "editor text" },
        { TextEditor::backgroundColourId,           0x00000000u, "editor background" },
        { AlertWindow::backgroundColourId,          0xFF121419u, "alert background" },
        { AlertWindow::textColourId,                0xFFC3C9D2u, "alert text" },
        { TooltipWindow::backgroundColourId,        0xFF1D1F23u, "tooltip background" },
        { TooltipWindow::textColourId,              0xFFC3C9D2u, "tooltip text" },
        { TooltipWindow::outlineColourId,           0xFF1F2126u, "tooltip outline" },
    };

    // The loop below only visits ids listed here. Comparing the sizes makes a colour added to the
    // look's table fail until it gets a row above.
    EXPECT_EQ (KaveloLookAndFeel::colourTable().size(), std::size (cases));

    for (const auto& c : cases)
        EXPECT_EQ (look.findColour (c.id).getARGB(), c.argb) << c.name;
}

// The shades the painters draw with, read back from what they paint: the palette's
// colours brightened or made translucent by the framework, worked out once by hand.
// (The call-out's fill, 0xE6121419, and outline, 0xFF414247, are read back by
// CallOutBackgroundIsSeeThroughSurfaceWithGreyOutlineAndNoShadow.)
TEST (Palette, DerivedShades)
{
    KaveloLookAndFeel look;
    look.setupColours();
    EXPECT_EQ (look.findColour (juce::TooltipWindow::backgroundColourId).getARGB(), 0xFF1D1F23u) << "tooltip";

    // A knob 100 px across at half way: its body at the centre, its pointer straight up.
    juce::Image knob (juce::Image::ARGB, 100, 100, true);
    {
        // The Graphics has its own scope so that drawing has finished before pixels are read from
        // the image.
        juce::Graphics g (knob);
        // The angles are -3/4 pi and +3/4 pi, so 0.5 lands on angle 0, which is straight up.
        drawKnob (g, KnobGeometry::forSlider (0, 0, 100, 100, 0.5f, -2.3561945f, 2.3561945f, false, 0.0, Palette::accent));
    }

    // A linear track 200 px long filled to x = 100, with its marker in pixel 99.
    juce::Image track (juce::Image::ARGB, 200, 20, true);
    {
        juce::Graphics g (track);
        drawLinearTrack (g, { 0.0f, 0.0f, 200.0f, 20.0f }, 100.0f);
    }

    // Holds the image by reference, so the images must outlive the table.
    struct Case { const juce::Image& image; int x, y; juce::uint32 argb; int tolerance; const char* name; };
    // brighter divides a channel's distance to 255 by 1 + amount: the accent's red 0xDC at 0.3
    // gives 255 - 35 / 1.3 = 228, or 0xE4. The track fill is blended instead, red being about 0.85
    // x 220 + 0.15 x 16 = 189.4 against 0xBE (190), hence its tolerance for rounding.
    const Case cases[] = {
        { knob,  50, 50, 0xFF27292Du, 0, "knob body: surface brighter by 0.1" },
        { knob,  50, 30, 0xFFE597F5u, 0, "knob pointer: accent brighter by 0.35" },
        { track, 150, 10, 0xFF101114u, 0, "track: background brighter by 0.04" },
        { track, 99, 10, 0xFFE493F5u, 0, "track marker: accent brighter by 0.3" },
        { track, 50, 10, 0xFFBE64D1u, 2, "track fill: accent at 0.85 over the track" },
    };

    for (const auto& c : cases)
        EXPECT_TRUE (near (c.image.getPixelAt (c.x, c.y), c.argb, c.tolerance)) << c.name;
}

TEST (Palette, FlatColourIsOneProcessWideValue)
{
    const auto before = Palette::flat();
    // Checks the constant and not flat(), so the result does not depend on what ran earlier in the
    // process.
    EXPECT_EQ (juce::Colour (Palette::initialFlat).getARGB(), 0xFFD8DDE5u);

    Palette::setFlat (juce::Colour (0xFF336699u));
    EXPECT_EQ (Palette::flat().getARGB(), 0xFF336699u);

    // Later tests in the same process would otherwise paint with the changed colour. EXPECT
    // failures do not leave the test, so this line is still reached after one.
    Palette::setFlat (before);
    EXPECT_EQ (Palette::flat(), before);
}

TEST_F (LookAndFeelTest, FontsOfMenusAndComboBoxes)
{
    juce::ComboBox box;
    const auto comboFont = look.getComboBoxFont (box);
    EXPECT_FLOAT_EQ (comboFont.getHeight(), 13.0f);
    EXPECT_EQ (comboFont.getStyleFlags(), juce::Font::plain);
    EXPECT_EQ (comboFont.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());

    EXPECT_EQ (look.getPopupMenuFont(), makeFont (TextStyles::menuText));
}

TEST_F (LookAndFeelTest, ComboBoxShowsNoFrameworkLabel)
{
    juce::ComboBox box;
    box.setLookAndFeel (&look);
    box.addItem ("Hann", 1);
    box.setSelectedId (1, juce::dontSendNotification);

    for (auto width : { 40, 120, 400 })
    {
        // A change of size makes the ComboBox ask its look to position the label again, so each
        // width exercises that override.
        box.setBounds (0, 0, width, 26);
        // The label is private to ComboBox, so it has to be found among the children.
        juce::Label* label = nullptr;
        for (auto* child : box.getChildren())
            if (auto* l = dynamic_cast<juce::Label*> (child))
                label = l;

        // ASSERT rather than EXPECT, because the next line dereferences the pointer.
        ASSERT_NE (label, nullptr);
        EXPECT_TRUE (label->getBounds().isEmpty()) << width;
    }

    // The whole component paints exactly what the glass painter paints alone.
    box.setBounds (0, 0, 140, 26);
    const auto whole = TestSupport::paintComponent (box, 140, 26);
    juce::Image alone (juce::Image::ARGB, 140, 26, true);
    {
        juce::Graphics g (alone);
        drawGlassComboBox (g, box, false);
    }
    EXPECT_TRUE (TestSupport::samePixels (whole, alone));

    // Nothing selected: the placeholder pass adds nothing either.
    box.setSelectedId (0, juce::dontSendNotification);
    // ComboBox paints this text in a separate call to its look, and only while its own text is
    // empty, which clearing the selection has just ensured.
    box.setTextWhenNothingSelected ("Default");
    const auto empty = TestSupport::paintComponent (box, 140, 26);
    juce::Image emptyAlone (juce::Image::ARGB, 140, 26, true);
    {
        juce::Graphics g (emptyAlone);
        drawGlassComboBox (g, box, false);
    }
    EXPECT_TRUE (TestSupport::samePixels (empty, emptyAlone));
    EXPECT_FALSE (TestSupport::samePixels (empty, whole));   // and the glass painter does show the placeholder
    box.setLookAndFeel (nullptr);
}

TEST_F (LookAndFeelTest, TextButtonDrawsItsTextOnce)
{
    juce::TextButton button ("Save");
    button.setLookAndFeel (&look);
    // Painting the component runs both the background and the text override. Text drawn by both
    // would thicken the antialiased edges and break the match below.
    const auto whole = TestSupport::paintComponent (button, 90, 26);

    juce::Image alone (juce::Image::ARGB, 90, 26, true);
    {
        juce::Graphics g (alone);
        drawGlassButtonBackground (g, button, false, false);
    }
    EXPECT_TRUE (TestSupport::samePixels (whole, alone));
    button.setLookAndFeel (nullptr);
}

TEST_F (LookAndFeelTest, LinearSliderShowsItsOwnValueTextOverTheTrack)
{
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setLookAndFeel (&look);
    slider.setRange (-24.0, 24.0, 0.1);
    // Must follow setRange: a slider starts with the range 0 to 10, which would clamp -6.5 to 0.
    // The 0.1 interval also gives the text its single decimal.
    slider.setValue (-6.5, juce::dontSendNotification);
    slider.setTextValueSuffix (" dB");
    slider.setBounds (0, 0, 160, 22);

    juce::Image withText (juce::Image::ARGB, 160, 22, true);
    {
        juce::Graphics g (withText);
        // The position 60 is passed by hand and need not match the value: -6.5 would sit at 17.5 /
        // 48 x 160, about 58.3. The expected image must use the same 60.
        look.drawLinearSlider (g, 0, 0, 160, 22, 60.0f, 0.0f, 160.0f, slider.getSliderStyle(), slider);
    }

    // The expected text: the slider's own, with a hyphen-minus, in the default typeface at 12.5.
    juce::Image expected (juce::Image::ARGB, 160, 22, true);
    {
        juce::Graphics g (expected);
        // The track goes first because the text lies over it, and blending in another order would
        // change the pixels.
        drawLinearTrack (g, { 0.0f, 0.0f, 160.0f, 22.0f }, 60.0f);
        g.setColour (Palette::text);
        g.setFont (FontShim::defaultFont (12.5f));
        g.drawText ("-6.5 dB", juce::Rectangle<int> (0, 0, 160, 22), juce::Justification::centred, true);
    }
    EXPECT_TRUE (TestSupport::samePixels (withText, expected));
    slider.setLookAndFeel (nullptr);
}

TEST_F (LookAndFeelTest, CallOutBackgroundIsSeeThroughSurfaceWithGreyOutlineAndNoShadow)
{
    juce::Image image (juce::Image::ARGB, 120, 80, true);
    juce::Path outline;
    // The top edge lies at y = 20, so a 1.2 px stroke covers 19.4 to 20.6. Row 19 is therefore 0.6
    // covered, giving alpha 0.6 x 255 = 153, or 0x99.
    outline.addRectangle (20.0f, 20.0f, 80.0f, 40.0f);
    {
        juce::Graphics g (image);
        juce::Image cache;
        // Declared before the box, so both are destroyed after it. Having a parent also keeps the
        // box off the desktop.
        juce::Component parent, content;
        parent.setBounds (0, 0, 300, 300);
        content.setSize (40, 20);
        // The box itself is not used by the painter; any instance serves.
        juce::CallOutBox box (content, { 100, 100, 10, 10 }, &parent);
        look.drawCallOutBoxBackground (box, g, outline, cache);
    }

    EXPECT_TRUE (near (image.getPixelAt (60, 40), 0xE6121419u));      // fill: surface at 0.9
    // The 1.2 px outline is centred on the edge: the row just outside holds 0.6 of it.
    EXPECT_TRUE (near (image.getPixelAt (60, 19), 0x99414247u, 2));
    EXPECT_EQ (image.getPixelAt (5, 5).getAlpha(), 0);                 // no shadow outside
    EXPECT_EQ (image.getPixelAt (60, 14).getAlpha(), 0);
    // Scans rows 0 to 17 across the full width, catching a faint shadow that the two single probes
    // could miss.
    EXPECT_EQ (countPixelsDifferentFrom (image, { 0, 0, 120, 18 }, juce::Colours::transparentBlack), 0);
}
