#include <gtest/gtest.h>

#include "editor/HelpPanel.h"
#include "look/Palette.h"
#include "look/text/FontShim.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The quick guide, headless: its geometry, the text line by line with its two fonts,
// the read-only editor scrolled to its top, and how it paints over a dark call-out.

namespace
{
    juce::StringArray guideLines (const HelpPanel& panel)
    {
        return juce::StringArray::fromTokens (panel.guideText.getText(), "\n", "");
    }

    juce::Viewport* viewportOf (juce::TextEditor& editor)
    {
        for (auto* child : editor.getChildren())
            if (auto* viewport = dynamic_cast<juce::Viewport*> (child))
                return viewport;
        return nullptr;
    }

    struct Section { const char* heading; int bodyLines; const char* firstLine; const char* lastLine; };

    const Section sections[] {
        { "SPECTRUM", 8,
          "Real-time frequency analyzer (log frequency across, dB up).",
          "- Hover anywhere to read the exact Hz / dB / musical note." },
        { "REFERENCE CURVE", 5,
          "A target spectrum to compare your mix against (shown as a ghost line).",
          "- Ref difference: shows the live-minus-reference gap around a centre line." },
        { "SPECTROGRAM", 1,
          "Turn on in the Spectrum gear. Time scrolls left-to-right, frequency is vertical, color = energy. "
          "Scale (Log/Linear/Mel), Color palette, Floor and Bias tune it. Freeze holds the current image.",
          nullptr },
        { "OSCILLOSCOPE", 6,
          "The waveform over time.",
          "- Mirror, Anti-flicker, Peak history, Free scroll refine the look." },
        { "GONIOMETER", 4,
          "Stereo field / phase scope.",
          "- Correlation meter below: +1 mono-compatible, 0 wide, -1 out of phase." },
        { "LEVELS & LOUDNESS", 6,
          "- VU: analog-style needle (0 VU = the VU ref you set in dBFS).",
          "- Scale: Normal or K-System (K-20/14/12) shifts the bar 0 to -20/-14/-12 dBFS. "
          "The VU needle keeps its own separate reference." },
        { "SYSTEM AUDIO (STANDALONE)", 1,
          "In the standalone app, the SYSTEM button (header) analyzes whatever the PC is playing - "
          "YouTube, Spotify, anything - by tapping the system default output. It is ON by default: "
          "just launch and play something. Turn it OFF to analyze an input device instead "
          "(Options > Audio Settings). Inside a DAW this button is hidden - the track feeds Kavelo directly.",
          nullptr },
        { "FOCUS / GAIN / DIM", 3,
          "- Focus (header): zoom every analyzer into one band - Low (<200 Hz), Mid (200-2k) or High (>2k). "
          "The spectrum zooms its axis; scope, goniometer and level bars show only that band. "
          "Audio output and LUFS are NOT affected.",
          "- OUT knob + DIM: monitoring level after the meters - never changes readings." },
        { "CHANNEL / PRESETS", 3,
          "- Channel (Stereo/Mid/Side/L/R): sets both what you SEE and what you HEAR.",
          "- Global gear: flat color, and every panel's options." },
    };

    const char* const title = "KAVELO - QUICK GUIDE";
    const char* const introduction =
        "An all-in-one analyzer: spectrum, oscilloscope, goniometer and a full loudness meter. "
        "Every panel has a gear icon (top-right) for its own settings. Drag the splitters between "
        "panels to resize. The header sets presets, loudness target, reset, and the channel you view/hear.";

    /** Index in the text of the start of each line. */
    juce::Array<int> lineStarts (const juce::StringArray& lines)
    {
        juce::Array<int> starts;
        int index = 0;
        for (auto& line : lines)
        {
            starts.add (index);
            index += line.length() + 1;
        }
        return starts;
    }
}

TEST (HelpPanel, SizeAndTextAreaWithinTheMargins)
{
    HelpPanel panel;
    EXPECT_EQ (panel.getWidth(), 540);
    EXPECT_EQ (panel.getHeight(), 520);

    struct Case { int w, h; juce::Rectangle<int> text; };
    const Case cases[] {
        { 540, 520, { 14, 12, 512, 496 } },
        { 20, 20, { 14, 12, 0, 0 } },      // never a negative size
        { 28, 24, { 14, 12, 0, 0 } },
        { 30, 100, { 14, 12, 2, 76 } },
    };
    for (auto c : cases)
    {
        panel.setSize (c.w, c.h);
        EXPECT_EQ (panel.guideText.getBounds(), c.text) << c.w << " x " << c.h;
    }
    EXPECT_EQ (panel.guideText.getParentComponent(), &panel);
    EXPECT_TRUE (panel.guideText.isVisible());
}

TEST (HelpPanel, TitleIntroductionAndNineSectionsLineByLine)
{
    HelpPanel panel;
    const auto lines = guideLines (panel);

    ASSERT_GE (lines.size(), 2);
    EXPECT_EQ (lines[0], title);   // no empty line before the title
    EXPECT_EQ (lines[1], introduction);

    int at = 2;
    for (const auto& s : sections)
    {
        ASSERT_LT (at + 1 + s.bodyLines, lines.size()) << s.heading;
        EXPECT_EQ (lines[at], "") << "one empty line before " << s.heading;
        EXPECT_EQ (lines[at + 1], s.heading);
        EXPECT_EQ (lines[at + 2], s.firstLine) << s.heading;
        EXPECT_EQ (lines[at + 1 + s.bodyLines], s.lastLine != nullptr ? s.lastLine : s.firstLine) << s.heading;
        for (int i = at + 2; i < at + 2 + s.bodyLines; ++i)
            EXPECT_NE (lines[i], "") << s.heading << " body line " << i - at - 2;
        at += 2 + s.bodyLines;
    }
    // The last body ends with its line feed; nothing follows it.
    EXPECT_EQ (lines.size(), at + 1);
    EXPECT_EQ (lines[at], "");

    for (auto c : panel.guideText.getText())
        EXPECT_LT ((juce::uint32) c, 128u) << "not ASCII: U+" << juce::String::toHexString ((int) c);
}

TEST (HelpPanel, HeadingsInTheBoldFontAndBodiesInThePlainOne)
{
    // Each heading, and the first word of each body, is as wide in the editor as the
    // framework's default sans lays it out in its own font: 15.5 bold or 13 plain.
    HelpPanel panel;
    const auto lines = guideLines (panel);
    const auto starts = lineStarts (lines);
    const auto heading = FontShim::defaultFont (15.5f, true);
    const auto body = FontShim::defaultFont (13.0f);

    auto widthInEditor = [&] (int start, int length)
    {
        return panel.guideText.getTextBounds ({ start, start + length }).getBounds().getWidth();
    };
    auto expectWidth = [&] (int line, int length, const juce::Font& font)
    {
        const auto text = lines[line].substring (0, length);
        EXPECT_NEAR (widthInEditor (starts[line], length), FontShim::textWidth (font, text), 1.5) << text;
    };
    auto firstWord = [&] (int line) { return lines[line].indexOfChar (' '); };

    expectWidth (0, lines[0].length(), heading);
    expectWidth (1, firstWord (1), body);
    for (int i = 2; i < lines.size(); ++i)
    {
        if (lines[i - 1].isEmpty() && lines[i].isNotEmpty())
        {
            expectWidth (i, lines[i].length(), heading);
            expectWidth (i + 1, firstWord (i + 1), body);
        }
    }
}

TEST (HelpPanel, ReadOnlyFromTheTopWithoutCaretOrMenu)
{
    HelpPanel panel;
    auto& text = panel.guideText;
    EXPECT_EQ (text.getCaretPosition(), 0);
    EXPECT_TRUE (text.getHighlightedRegion().isEmpty());
    EXPECT_TRUE (text.isMultiLine());
    EXPECT_TRUE (text.isReadOnly());
    EXPECT_FALSE (text.isCaretVisible());
    EXPECT_FALSE (text.isPopupMenuEnabled());

    // Typed keys change nothing; a copy shortcut is still the reader's.
    const auto before = text.getText();
    for (auto key : { juce::KeyPress ('x', {}, 'x'), juce::KeyPress (juce::KeyPress::returnKey),
                      juce::KeyPress (juce::KeyPress::backspaceKey), juce::KeyPress (juce::KeyPress::deleteKey),
                      juce::KeyPress ('v', juce::ModifierKeys::commandModifier, 0) })
        text.keyPressed (key);
    EXPECT_EQ (text.getText(), before);

    // The view starts with the title's line at its top edge (the framework scrolls the
    // caret's line, not the editor's top indent, into view); the scroll bar shows only
    // while the text is taller than the view.
    const auto titleLine = text.getCaretRectangleForCharIndex (0);
    EXPECT_GE (titleLine.getY(), 0);
    EXPECT_LE (titleLine.getY(), 4);
    auto* viewport = viewportOf (text);
    ASSERT_NE (viewport, nullptr);
    EXPECT_GT (text.getTextHeight(), text.getHeight());
    EXPECT_TRUE (viewport->getVerticalScrollBar().isVisible());
    panel.setSize (540, 4000);
    EXPECT_FALSE (viewport->getVerticalScrollBar().isVisible());
}

TEST (HelpPanel, PaintsTextOverItsOwnGradientOnly)
{
    // Over black, as in the dark call-out: every pixel left of the scroll bar is the
    // panel's gradient for its row, or that mixed towards the text colour by a glyph's
    // coverage. A painted editor background or outline would be neither.
    HelpPanel panel;
    juce::Image image (juce::Image::RGB, panel.getWidth(), panel.getHeight(), false);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::black);
        panel.paintEntireComponent (g, true);
    }
    TestSupport::saveImage (image, "help_panel.png");

    auto* viewport = viewportOf (panel.guideText);
    ASSERT_NE (viewport, nullptr);
    const auto scrollBarLeft = panel.getLocalPoint (&viewport->getVerticalScrollBar(), juce::Point<int>()).x;
    ASSERT_GT (scrollBarLeft, 400);

    // The gradient alone, read in the left margin: white at alpha 0x0A at the top,
    // gone at 40 % of the height.
    const int h = panel.getHeight();
    auto gradient = [&] (int y) { return (int) image.getPixelAt (5, y).getGreen(); };
    EXPECT_NEAR (gradient (0), 10, 1);
    EXPECT_NEAR (gradient (h / 5), 5, 1);
    EXPECT_EQ (gradient ((int) std::ceil (0.4 * h)), 0);
    EXPECT_EQ (gradient (h - 1), 0);

    // No outline: the text area's left and top edges (glyphs start inside its indents)
    // show the gradient alone.
    const auto area = panel.guideText.getBounds();
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x : { area.getX(), area.getX() + 1 })
            ASSERT_EQ (image.getPixelAt (x, y), image.getPixelAt (5, y)) << x << ", " << y;
    for (int x = area.getX(); x < scrollBarLeft; ++x)
        ASSERT_EQ (image.getPixelAt (x, area.getY()), image.getPixelAt (5, area.getY())) << x;

    const auto text = Palette::text;
    juce::Colour brightest;
    int glyphPixels = 0;
    for (int y = 0; y < h; ++y)
    {
        const int under = gradient (y);
        for (int x = 0; x < scrollBarLeft; ++x)
        {
            const auto p = image.getPixelAt (x, y);
            const float coverage[] { float (p.getRed() - under) / float (text.getRed() - under),
                                     float (p.getGreen() - under) / float (text.getGreen() - under),
                                     float (p.getBlue() - under) / float (text.getBlue() - under) };
            const auto [lo, hi] = std::minmax ({ coverage[0], coverage[1], coverage[2] });
            ASSERT_GE (lo, -0.02f) << "darker than the gradient at " << x << ", " << y;
            ASSERT_LE (hi, 1.02f) << "brighter than the text at " << x << ", " << y;
            ASSERT_LE (hi - lo, 0.04f + 2.0f / float (text.getRed() - under)) << "not the text colour at " << x << ", " << y;
            if (hi > 0.1f)
                ++glyphPixels;
            if (p.getRed() + p.getGreen() + p.getBlue() > brightest.getRed() + brightest.getGreen() + brightest.getBlue())
                brightest = p;
        }
    }
    EXPECT_GT (glyphPixels, 5000);
    EXPECT_NEAR (brightest.getRed(), text.getRed(), 2);
    EXPECT_NEAR (brightest.getGreen(), text.getGreen(), 2);
    EXPECT_NEAR (brightest.getBlue(), text.getBlue(), 2);

    // The title sits at the top-left of the text area.
    bool titleInk = false;
    for (int y = 12; y < 32 && ! titleInk; ++y)
        for (int x = 14; x < 60 && ! titleInk; ++x)
            titleInk = image.getPixelAt (x, y).getGreen() > 150;
    EXPECT_TRUE (titleInk);
}
