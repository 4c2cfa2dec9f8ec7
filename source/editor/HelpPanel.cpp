/*
 * Fills a text editor with the guide once, while the panel is being constructed, and afterwards
 * only paints a gradient behind it and keeps it inside its margins. The text is built by insertion
 * at the caret: each heading or paragraph sets its font, inserts its text and leaves the caret
 * after it, so the order of the calls is the order on screen. The constructor prepares the editor,
 * sizes it, inserts the text and only then locks it and returns to the top.
 */
#include "editor/HelpPanel.h"

#include "look/Palette.h"
#include "look/text/FontShim.h"

#include <initializer_list>

namespace
{
    // The framework's default sans-serif typeface (no typeface of the embedded set).
    juce::Font headingFont() { return FontShim::defaultFont (15.5f, true); }
    // The body size is also the default for the bullets, which are plain text lines beginning with
    // a hyphen, not a list format of their own.
    juce::Font bodyFont()    { return FontShim::defaultFont (13.0f); }

    /** One body text: its lines separated by line feeds. */
    juce::String lines (std::initializer_list<const char*> bodyLines)
    {
        // The strings reach juce::String as plain char pointers, which it expects to hold ASCII;
        // that is why the guide writes "-" and "45-degree" rather than typographic signs.
        juce::StringArray all;
        for (auto* line : bodyLines)
            all.add (line);
        // Line feeds go only between the lines. The one that ends the last line comes from
        // addParagraph, so adding it here too would leave an empty line after each list.
        return all.joinIntoString ("\n");
    }
}

HelpPanel::HelpPanel()
{
    addAndMakeVisible (guideText);

    // Multi-line and the text colour come first: text inserted before them would have
    // its line feeds turned into spaces and keep the colour of that moment.
    guideText.setMultiLine (true, true);
    guideText.setScrollbarsShown (true);
    guideText.setPopupMenuEnabled (false);
    // With background and outline transparent, the panel's gradient and the call-out behind it
    // show through the text.
    guideText.setColour (juce::TextEditor::backgroundColourId, Palette::transparent);
    guideText.setColour (juce::TextEditor::outlineColourId, Palette::transparent);
    guideText.setColour (juce::TextEditor::textColourId, Palette::text);

    // Laid out at its own width before the text goes in: every insertion lays the whole
    // text out again, and at the editor's initial zero width it would wrap every word
    // character by character.
    setSize (panelWidth, panelHeight);

    // Inserts at the caret, so it has to run before the caret is moved back to the start.
    buildGuide();

    guideText.setReadOnly (true);
    // Switched off separately, as there is nothing to type and a blinking caret would only cause
    // repaints.
    guideText.setCaretVisible (false);
    guideText.setCaretPosition (0);   // nothing selected, scrolled to the top
}

HelpPanel::~HelpPanel() = default;

void HelpPanel::paint (juce::Graphics& g)
{
    const auto h = (float) getHeight();
    // White at 10/255 fades to nothing at 40 % of the height, 208 of the usual 520 pixels. Below
    // that the gradient's last colour, fully transparent, carries on, so filling the whole panel
    // leaves the lower part unchanged.
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x0A), 0.0f, 0.0f,
                                             juce::Colours::white.withAlpha ((juce::uint8) 0), 0.0f, 0.4f * h, false));
    g.fillAll();
}

void HelpPanel::resized()
{
    // The default 540 x 520 leaves 512 x 496 for the text. A panel smaller than its margins gives
    // an empty rectangle instead of a negative size. The constructor's setSize arrives here too,
    // which gives the text its width before it is inserted.
    guideText.setBounds (14, 12, juce::jmax (getWidth() - 28, 0), juce::jmax (getHeight() - 24, 0));
}

void HelpPanel::addSection (const juce::String& heading)
{
    // The current font styles only the text inserted after it.
    guideText.setFont (headingFont());
    // The preceding paragraph already ended its own line, so one more line feed here makes the
    // empty line between sections. After the introduction the inserted text is "\nSPECTRUM\n",
    // while the title, meeting an empty editor, starts without one.
    guideText.insertTextAtCaret ((guideText.isEmpty() ? juce::String() : juce::String ("\n")) + heading + "\n");
}

void HelpPanel::addParagraph (const juce::String& body)
{
    // The heading before it left its bold font current, so the body font has to be set again for
    // every paragraph.
    guideText.setFont (bodyFont());
    guideText.insertTextAtCaret (body + "\n");
}

// Nothing is cleared first: a second call would add the whole guide again at the caret.
void HelpPanel::buildGuide()
{
    addSection ("KAVELO - QUICK GUIDE");
    addParagraph ("An all-in-one analyzer: spectrum, oscilloscope, goniometer and a full loudness meter. "
                  "Every panel has a gear icon (top-right) for its own settings. Drag the splitters between "
                  "panels to resize. The header sets presets, loudness target, reset, and the channel you view/hear.");

    addSection ("SPECTRUM");
    // Each string between commas becomes one line, and the editor wraps those too long for its
    // width.
    addParagraph (lines ({
        "Real-time frequency analyzer (log frequency across, dB up).",
        "- Tilt: slopes the display (2-3 dB/oct makes a full mix look roughly flat).",
        "- Bands: 0 = smooth line; higher = that many bars.",
        "- Range/Smoothing: vertical dB span and how much the curve is averaged.",
        "- Freq color: rainbow by pitch (bass=red ... treble=violet).",
        "- History line: a faint line that holds recent peaks and falls slowly.",
        "- Piano keys: the little keyboard toggle (bottom-left) maps notes to frequency.",
        "- Hover anywhere to read the exact Hz / dB / musical note.",
    }));

    addSection ("REFERENCE CURVE");
    // Neighbouring literals without a comma between them join into a single line, as in the
    // Capture and audio file bullets. A comma added there would split the bullet in two.
    addParagraph (lines ({
        "A target spectrum to compare your mix against (shown as a ghost line).",
        "- Pink / Natural / Master: built-in ideal target shapes.",
        "- Capture: snapshots your CURRENT live spectrum and freezes it - great for A/B'ing one section "
        "against another, or grabbing a reference track as it plays.",
        "- Drag an audio file onto the spectrum: Kavelo analyzes the whole file and uses its average "
        "spectrum as the reference (drop a song you want to match).",
        "- Ref difference: shows the live-minus-reference gap around a centre line.",
    }));

    addSection ("SPECTROGRAM");
    // Running prose is passed as one string without lines(), so its only breaks are those of the
    // word wrap.
    addParagraph ("Turn on in the Spectrum gear. Time scrolls left-to-right, frequency is vertical, color = energy. "
                  "Scale (Log/Linear/Mel), Color palette, Floor and Bias tune it. Freeze holds the current image.");

    addSection ("OSCILLOSCOPE");
    addParagraph (lines ({
        "The waveform over time.",
        "- Time: the window length (like a scope's time/div).",
        "- Zoom: extra horizontal magnify on top of Time.",
        "- Freeze: pause to study a moment.",
        "- Color: Static / Multi-Band (RGB by band) / Color Map / Spectral (by pitch).",
        "- Mirror, Anti-flicker, Peak history, Free scroll refine the look.",
    }));

    addSection ("GONIOMETER");
    addParagraph (lines ({
        "Stereo field / phase scope.",
        "- A tall vertical shape = mono/centred; a wide 45-degree lean = one-sided.",
        "- Modes: Lissajous (classic) / Polar Sample / Polar Level.",
        "- Correlation meter below: +1 mono-compatible, 0 wide, -1 out of phase.",
    }));

    addSection ("LEVELS & LOUDNESS");
    addParagraph (lines ({
        "- VU: analog-style needle (0 VU = the VU ref you set in dBFS).",
        "- PK / RMS / DYN: peak, average, and crest (peak-minus-RMS) per channel.",
        "- LUFS M/S/I: Momentary / Short-term / Integrated loudness (ITU-R BS.1770-4).",
        "- TP: True Peak (dBTP). LRA: loudness range. PLR/PSR: peak-to-loudness ratios.",
        "- Target (header): pick a platform (Spotify -14, etc.) - bars go red when over.",
        "- Scale: Normal or K-System (K-20/14/12) shifts the bar 0 to -20/-14/-12 dBFS. "
        "The VU needle keeps its own separate reference.",
    }));

    // Shown in the plug-in as well: the guide is the same in both deliverables.
    addSection ("SYSTEM AUDIO (STANDALONE)");
    addParagraph ("In the standalone app, the SYSTEM button (header) analyzes whatever the PC is playing - "
                  "YouTube, Spotify, anything - by tapping the system default output. It is ON by default: "
                  "just launch and play something. Turn it OFF to analyze an input device instead "
                  "(Options > Audio Settings). Inside a DAW this button is hidden - the track feeds Kavelo directly.");

    addSection ("FOCUS / GAIN / DIM");
    // The gain range quoted here also stands in the editor's gain tooltips; a change to the range
    // has to reach both texts.
    addParagraph (lines ({
        "- Focus (header): zoom every analyzer into one band - Low (<200 Hz), Mid (200-2k) or High (>2k). "
        "The spectrum zooms its axis; scope, goniometer and level bars show only that band. "
        "Audio output and LUFS are NOT affected.",
        "- IN knob: input trim (-6..+6 dB) - feeds the meters AND the output.",
        "- OUT knob + DIM: monitoring level after the meters - never changes readings.",
    }));

    addSection ("CHANNEL / PRESETS");
    // The channel names follow the order of the editor's channel selector: ST, MID, SIDE, L, R.
    addParagraph (lines ({
        "- Channel (Stereo/Mid/Side/L/R): sets both what you SEE and what you HEAR.",
        "- Presets: factory setups + your saved snapshots ('Save current...').",
        "- Global gear: flat color, and every panel's options.",
    }));
}
