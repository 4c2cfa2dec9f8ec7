/*
 * Compares the settings pages an editor builds with tables of expected rows, then checks that
 * controls, parameters and button actions work on each other. expectPage walks a page beside its
 * table and hands bound rows to expectFollows, which moves the parameter and reads the control.
 * Later tests find a row by its caption and go the other way, from control to parameter. A
 * parameter moved by one check keeps its new value for the next. Modes have to be set before a
 * page is built, because its rows are fixed at that moment.
 */
#include <gtest/gtest.h>

#include "editor/settings/SettingsPanel.h"
#include "look/Palette.h"
#include "tests/support/EditorTestRig.h"
#include "tests/support/TestSupport.h"

#include <vector>

namespace
{
    /** A row as the tables give it: its kind, caption (headings as shown), the parameter it
        binds, and its items (joined by "|"), button text or note text. */
    struct ExpectedRow
    {
        const char* kind;
        const char* caption;
        // Empty for a row that binds nothing; expectPage then leaves out the parameter check.
        const char* parameter = "";
        const char* extra = "";
    };

    // Shared by the spectrogram's Color row and the scope's Map row, so both have to offer the
    // same items in the same order.
    const char* const maps = "Classic|Magma|Ice|Fire|Aurora|Mono";

    // Rows are compared by position, and RowsArePlacedDownThePage addresses rows 0, 3, 4 and 20 by
    // index, so a row inserted here shifts those expectations too.
    const std::vector<ExpectedRow> specRows {
        { "toggle", "Spectrogram", "spectrogram" },
        { "toggle", "Side by side", "sgSplit" },
        { "slider", "Tilt dB/oct", "tilt" },
        { "heading", "SPECTRUM" },
        { "choice", "FFT Size", "fftSize", "512|1024|2048|4096|8192|16384|32768" },
        { "slider", "Range dB", "specRange" },
        { "slider", "Smoothing", "specSmooth" },
        { "slider", "Bands (0=line)", "specBands" },
        { "toggle", "Freq color", "specFreqColor" },
        { "toggle", "History line", "specHistory" },
        { "choice", "Reference", "specRefFactory", "Off|Pink|Natural|Master" },
        { "toggle", "Ref difference", "specRefDiff" },
        { "toggle", "Match loudness", "specRefMatch" },
        { "button", "Capture ref", "", "Capture" },
        { "button", "Clear ref", "", "Clear" },
        { "heading", "SPECTROGRAM" },
        { "choice", "Scale", "sgScale", "Log|Linear|Mel" },
        { "choice", "Color", "sgColour", maps },
        { "slider", "Floor dB", "sgFloor" },
        { "slider", "Bias low/high", "sgBias" },
        { "toggle", "Freeze", "sgFreeze" },
    };

    const std::vector<ExpectedRow> scopeRows {
        { "slider", "Time (ms)", "scopeMs" },
        { "slider", "Zoom", "scopeZoom" },
        { "choice", "Color", "scopeColorMode", "Static|Multi-Band|Color Map|Spectral" },
        { "choice", "Map", "scopeColorMap", maps },
        { "slider", "Brightness", "scopeBright" },
        { "slider", "Anti-flicker", "scopeAntiFlicker" },
        { "toggle", "Mirror", "scopeMirror" },
        { "toggle", "Peak history", "scopePeakHist" },
        { "toggle", "Free scroll", "scopeFree" },
        { "toggle", "Freeze", "scopeFreeze" },
    };

    const std::vector<ExpectedRow> gonioRows {
        { "choice", "Mode", "gonioMode", "Lissajous|Polar Sample|Polar Level" },
        { "slider", "Gain", "gonioGain" },
        { "slider", "Persistence", "gonioPersist" },
        { "toggle", "Guides", "gonioGuides" },
        { "toggle", "Normalize", "gonioNormalize" },
        { "slider", "Dot Size", "gonioDotSize" },
        { "choice", "Detection", "gonioDetect", "Peak|RMS|Envelope" },
    };

    const std::vector<ExpectedRow> levelsRows {
        { "choice", "Scale", "meterScale", "Normal|K-20|K-14|K-12" },
        { "slider", "Speed (fast > slow)", "meterSpeed" },
        { "slider", "VU 0dB ref", "vuRef" },
    };

    const char* const monitoringNote = "Output gain / Dim: unavailable in system-audio mode - the capture is analysis-only.";

    /** The MAIN page's rows for a mode: compact or full, system-audio mode, standalone. */
    std::vector<ExpectedRow> mainRows (bool compact, bool systemAudio, bool standalone)
    {
        std::vector<ExpectedRow> rows {
            { "toggle", "Flat color", "staticColor" },
            { "button", "Flat color pick", "", "Pick..." },
            { "slider", "Dim amount (dB)", "dimAmount" },
        };
        // Full mode ends with the three rows above, whatever the other two flags say.
        if (! compact)
            return rows;

        rows.push_back ({ "heading", "HEADER CONTROLS" });
        rows.push_back ({ "slider", "Input gain", "inputGain" });
        if (systemAudio)
        {
            // One note stands in for the two rows Output gain and Dim, so this mode has one row
            // fewer.
            rows.push_back ({ "note", "", "", monitoringNote });
        }
        else
        {
            rows.push_back ({ "slider", "Output gain", "outputGain" });
            rows.push_back ({ "toggle", "Dim", "dim" });
        }
        rows.push_back ({ "choice", "Focus area", "focus", "Full|Low|Mid|High" });
        rows.push_back ({ "choice", "Channel", "channelMode", "Stereo|Mid|Side|Left|Right" });
        rows.push_back ({ "choice", "Target", "loudTarget",
                          "Off|Spotify|YouTube|Apple Music|Tidal|Amazon|Deezer|Club / DJ|EBU R128|ATSC A/85" });
        rows.push_back ({ "button", "Loudness stats", "", "Reset" });
        rows.push_back ({ "button", "Preset", "", "Default" });
        if (standalone)
            rows.push_back ({ "button", "System audio", "", systemAudio ? "Turn off" : "Turn on" });
        return rows;
    }

    const char* kindName (const SettingsPanel::Row& row)
    {
        switch (row.kind())
        {
            case SettingsRowKind::toggle:  return "toggle";
            case SettingsRowKind::slider:  return "slider";
            case SettingsRowKind::choice:  return "choice";
            case SettingsRowKind::button:  return "button";
            case SettingsRowKind::heading: return "heading";
            case SettingsRowKind::note:    return "note";
        }
        // Reached only by a value without a case above; the "?" then fails against any kind in the
        // tables.
        return "?";
    }

    juce::String itemsOf (juce::ComboBox& box)
    {
        juce::StringArray items;
        for (int i = 0; i < box.getNumItems(); ++i)
        {
            // Ids start at 1 because a ComboBox uses 0 for "nothing selected". A choice's index is
            // therefore its selected id minus 1, which the other checks rely on.
            EXPECT_EQ (box.getItemId (i), i + 1);
            items.add (box.getItemText (i));
        }
        return items.joinIntoString ("|");
    }

    struct SettingsPages : public testing::Test, public EditorTestRig
    {
        // Runs after a fatal assertion as well. One test has already destroyed the editor by this
        // point, so close() has to cope with that.
        void TearDown() override { close(); }

        // getParameter returns null for an unknown id and the result is dereferenced at once, so
        // id must be one the tree holds.
        juce::RangedAudioParameter& parameter (const char* id) { return *processor->parameters.getParameter (id); }

        /** Moves the parameter to another value and checks that the row's control shows it. */
        void expectFollows (const SettingsPanel::Row& row, const char* id)
        {
            auto& p = parameter (id);
            // This value is normalised to 0..1, while processor->getParameterValue gives the plain
            // one, such as a choice index or a tilt of 4.5. The controls are compared with the
            // plain value.
            const auto before = p.getValue();
            if (auto* toggle = dynamic_cast<juce::Button*> (row.control.get()))
            {
                p.setValueNotifyingHost (before > 0.5f ? 0.0f : 1.0f);
                EXPECT_EQ (toggle->getToggleState(), processor->getParameterValue (id) > 0.5f) << id;
            }
            else if (auto* slider = dynamic_cast<juce::Slider*> (row.control.get()))
            {
                const auto range = p.getNormalisableRange();
                EXPECT_DOUBLE_EQ (slider->getMinimum(), range.start) << id;
                EXPECT_DOUBLE_EQ (slider->getMaximum(), range.end) << id;
                // The target must differ from the start, or a control that never moves would pass.
                // From 0.50 it goes to 0.37; from 0.40, which is within 0.05 of that, it goes to
                // 0.81. The slider is compared with what the parameter ended up holding, so a
                // value that snaps to a step is still right.
                p.setValueNotifyingHost (std::abs (before - 0.37f) > 0.05f ? 0.37f : 0.81f);
                EXPECT_NEAR (slider->getValue(), processor->getParameterValue (id), 1e-4) << id;
            }
            else if (auto* box = dynamic_cast<juce::ComboBox*> (row.control.get()))
            {
                // Jumps to an end of the list: a start above 0.5 goes to the first item, anything
                // else to the last.
                p.setValueNotifyingHost (before > 0.5f ? 0.0f : 1.0f);
                EXPECT_EQ (box->getSelectedId(), (int) processor->getParameterValue (id) + 1) << id;
                // Proves the parameter moved; without this the line above could pass on a box that
                // was never updated.
                EXPECT_NE (p.getValue(), before) << id;
            }
            else
            {
                ADD_FAILURE() << "row bound to " << id << " has no bindable control";
            }
        }

        /** The page holds exactly the rows, each bound to its parameter, and is as high as the table says. */
        void expectPage (SettingsPanel& page, const std::vector<ExpectedRow>& expected, int height, const char* name)
        {
            SCOPED_TRACE (name);
            const auto& rows = page.getRows();
            // Keeps expected[i] below from being read past its end. A fatal assertion leaves only
            // this helper, so the calling test goes on with its next page.
            ASSERT_EQ (rows.size(), (int) expected.size());
            for (int i = 0; i < rows.size(); ++i)
            {
                SCOPED_TRACE ("row " + std::to_string (i + 1));
                const auto& row = *rows[i];
                const auto& e = expected[(size_t) i];
                EXPECT_STREQ (kindName (row), e.kind);
                EXPECT_EQ (row.label->getParentComponent(), &page);
                EXPECT_TRUE (row.label->isVisible());
                EXPECT_EQ (row.label->getName(), "");

                if (juce::String (e.kind) == "note")
                {
                    EXPECT_EQ (row.label->getText(), e.extra);
                    // A note's text sits in its label and it binds nothing, so the checks on a
                    // control do not apply.
                    continue;
                }
                EXPECT_EQ (row.label->getText(), e.caption);

                if (auto* box = dynamic_cast<juce::ComboBox*> (row.control.get()))
                {
                    EXPECT_EQ (itemsOf (*box), e.extra);
                }
                if (auto* button = dynamic_cast<juce::TextButton*> (row.control.get()))
                {
                    EXPECT_EQ (button->getButtonText(), e.extra);
                }
                // A heading may come without a control, so null is accepted here. A bound row
                // without one still fails, in expectFollows.
                if (row.control != nullptr)
                {
                    EXPECT_EQ (row.control->getParentComponent(), &page);
                    EXPECT_TRUE (row.control->isVisible());
                }
                if (*e.parameter != 0)
                    expectFollows (row, e.parameter);
            }
            EXPECT_EQ (page.getWidth(), 272);
            EXPECT_EQ (page.getHeight(), height);
        }
    };

    juce::Component* controlCaptioned (SettingsPanel& page, const juce::String& caption)
    {
        // The first match wins and case counts, so "Spectrogram" does not find the "SPECTROGRAM"
        // heading. A null result means either that no row has the caption or that the row has no
        // control.
        for (auto* row : page.getRows())
            if (row->label->getText() == caption)
                return row->control.get();
        return nullptr;
    }

    juce::TextButton& buttonCaptioned (SettingsPanel& page, const juce::String& caption)
    {
        auto* button = dynamic_cast<juce::TextButton*> (controlCaptioned (page, caption));
        // ASSERT_NE cannot be used in a function that returns a value. The failure is recorded
        // here, and an unrelated button is returned so that the caller still gets a valid
        // reference.
        EXPECT_NE (button, nullptr) << caption;
        static juce::TextButton none;
        return button != nullptr ? *button : none;
    }
}

TEST_F (SettingsPages, FourViewPagesHoldTheirRowsBoundToTheirParameters)
{
    open();
    // The height follows from the table: 19 control rows x 34, 2 headings x 30 and 24 for the
    // margins make 730. The temporary page lives until the end of the statement, which covers the
    // whole of expectPage.
    expectPage (*editor->buildSpecPage(), specRows, 730, "spectrum");
    expectPage (*editor->buildScopePage(), scopeRows, 364, "scope");
    expectPage (*editor->buildGonioPage(), gonioRows, 262, "goniometer");
    expectPage (*editor->buildLevelsPage(), levelsRows, 126, "levels");
}

TEST_F (SettingsPages, MainPageFollowsTheModeWhenItIsBuilt)
{
    struct Case { bool standalone, compact, systemAudio; int rows, height; const char* name; };
    // The compact heights add up as 12 x 34 + 30 + 24 = 462 with system audio off. With it on, 10
    // x 34 + 30 + 52 for the note + 24 = 446. The plug-in has no System audio row: 462 - 34 = 428.
    const Case cases[] {
        { false, false, false, 3, 126, "full, plug-in" },
        { true, false, true, 3, 126, "full, standalone, system audio on" },
        { true, true, false, 13, 462, "compact, standalone, system audio off" },
        { true, true, true, 12, 446, "compact, standalone, system audio on" },
        { false, true, false, 12, 428, "compact, plug-in" },
    };
    for (const auto& c : cases)
    {
        open (c.standalone);
        processor->setSystemAudioMode (c.systemAudio);
        editor->setCompactMode (c.compact);
        const auto expected = mainRows (c.compact, c.systemAudio, c.standalone);
        // Checks the expectation itself first, so that a slip in mainRows is not reported as a
        // wrong page.
        ASSERT_EQ ((int) expected.size(), c.rows) << c.name;
        expectPage (*editor->buildMainPage(), expected, c.height, c.name);
    }
}

TEST_F (SettingsPages, RowTextsTakeTheDefaultTypefaceInTheirStyles)
{
    open (true);
    // System audio together with compact mode puts the heading at row 3 and the note at row 5. In
    // full mode the page would end at row 2 and the indices below would not exist.
    processor->setSystemAudioMode (true);
    editor->setCompactMode (true);
    auto page = editor->buildMainPage();
    const auto& rows = page->getRows();

    struct Case { int row; float height; bool bold; juce::Colour colour; };
    const Case cases[] {
        { 0, 12.5f, false, Palette::text },      // a caption
        { 3, 10.5f, true, Palette::textDim },    // the heading
        { 5, 11.5f, false, Palette::textDim },   // the note, in the colour it was given
    };
    for (auto c : cases)
    {
        const auto& label = *rows[c.row]->label;
        const auto font = label.getFont();
        EXPECT_FLOAT_EQ (font.getHeight(), c.height) << c.row;
        EXPECT_EQ (font.isBold(), c.bold) << c.row;
        EXPECT_EQ (font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName()) << c.row;
        EXPECT_EQ (label.findColour (juce::Label::textColourId), c.colour) << c.row;
    }
    EXPECT_EQ (rows[5]->label->getJustificationType(), juce::Justification::topLeft);
    // Three lines x 14 px plus 10 px make 52.
    EXPECT_EQ (rows[5]->height, 52);   // 83 characters: three lines
}

TEST_F (SettingsPages, RowsArePlacedDownThePage)
{
    open();
    auto levels = editor->buildLevelsPage();
    EXPECT_EQ (levels->getRows()[0]->label->getBounds(), juce::Rectangle<int> (12, 12, 130, 28));
    EXPECT_EQ (levels->getRows()[0]->control->getBounds(), juce::Rectangle<int> (142, 12, 118, 28));
    // Row 2 starts below the 12 px margin and two rows: 12 + 2 x 34 = 80.
    EXPECT_EQ (levels->getRows()[2]->control->getBounds(), juce::Rectangle<int> (142, 80, 118, 28));

    auto spectrum = editor->buildSpecPage();
    const auto& rows = spectrum->getRows();
    EXPECT_EQ (rows[0]->control->getBounds(), juce::Rectangle<int> (144, 16, 44, 20));
    EXPECT_EQ (rows[3]->label->getBounds(), juce::Rectangle<int> (12, 122, 248, 16));
    EXPECT_EQ (rows[4]->label->getBounds(), juce::Rectangle<int> (12, 144, 130, 28));   // after the 30 px heading
    // Above row 20 lie 18 control rows and 2 headings: 12 + 18 x 34 + 2 x 30 = 684, and a switch
    // sits 4 px lower.
    EXPECT_EQ (rows[20]->control->getBounds(), juce::Rectangle<int> (144, 688, 44, 20));

    // Painted: the faint light at the top, gone at 45 % of the height, and the heading's
    // hairline at y 139 from x 12 to 260 over it.
    const auto image = TestSupport::paintComponent (*spectrum, spectrum->getWidth(), spectrum->getHeight());
    TestSupport::saveImage (image, "settings_spec_page.png", true);
    // The controls and the rule end at x 260, so x 266 shows the background alone. 45 % of 730 is
    // 328.5, which makes y 329 the first row past the light.
    EXPECT_EQ (image.getPixelAt (266, 0).getAlpha(), 11);
    EXPECT_EQ (image.getPixelAt (266, 329).getAlpha(), 0);
    const auto rule = image.getPixelAt (100, 139);
    // The hairline is blended over the light behind it, so its alpha and colour are given a small
    // tolerance.
    EXPECT_NEAR (rule.getAlpha(), 140, 3);
    for (auto [channel, expected] : { std::pair { rule.getRed(), Palette::line.getRed() },
                                      std::pair { rule.getGreen(), Palette::line.getGreen() },
                                      std::pair { rule.getBlue(), Palette::line.getBlue() } })
        EXPECT_NEAR (channel, expected, 4);
    // The rule covers x 12 to 259, so these are the pixels just outside its two ends. They are
    // compared with the row above because the light has not yet faded to zero there.
    for (int x : { 11, 260 })
        EXPECT_NEAR (image.getPixelAt (x, 139).getAlpha(), image.getPixelAt (x, 138).getAlpha(), 1) << x;
    // The rows on either side carry only the light, which shows that the rule is one pixel thick.
    EXPECT_LT (image.getPixelAt (100, 138).getAlpha(), 10);
    EXPECT_LT (image.getPixelAt (100, 140).getAlpha(), 10);
}

TEST_F (SettingsPages, ControlsSetTheirParameters)
{
    open();
    auto spectrum = editor->buildSpecPage();

    // "1024" is choice index 1, and the header's FFT box follows.
    auto* fft = dynamic_cast<juce::ComboBox*> (controlCaptioned (*spectrum, "FFT Size"));
    ASSERT_NE (fft, nullptr);
    // A synchronous notification runs the listeners before the call returns, so the parameter can
    // be read on the next line without running a message loop.
    fft->setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (processor->getParameterValue ("fftSize"), 1.0f);
    EXPECT_EQ (editor->fftSizeBox.getSelectedId(), 2);

    auto* freeze = dynamic_cast<juce::Button*> (controlCaptioned (*spectrum, "Freeze"));
    ASSERT_NE (freeze, nullptr);
    freeze->setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (processor->getParameterValue ("sgFreeze"), 1.0f);

    auto* tilt = dynamic_cast<juce::Slider*> (controlCaptioned (*spectrum, "Tilt dB/oct"));
    ASSERT_NE (tilt, nullptr);
    tilt->setValue (4.5, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (processor->getParameterValue ("tilt"), 4.5f);

    // Clear turns the reference choice off.
    parameter ("specRefFactory").setValueNotifyingHost (parameter ("specRefFactory").convertTo0to1 (1.0f));
    // Index 1 of four choices was sent in its normalised form, 1/3. Without this check the 0
    // expected after Clear could come from a value that had never left 0.
    ASSERT_EQ (processor->getParameterValue ("specRefFactory"), 1.0f);
    buttonCaptioned (*spectrum, "Clear ref").onClick();
    EXPECT_EQ (processor->getParameterValue ("specRefFactory"), 0.0f);
    // The box has to follow the button as well: index 0, "Off", is id 1.
    EXPECT_EQ (dynamic_cast<juce::ComboBox*> (controlCaptioned (*spectrum, "Reference"))->getSelectedId(), 1);
}

TEST_F (SettingsPages, MainTargetAndTheMeterPanelsBoxFollowEachOther)
{
    open();
    // The Target row is on the MAIN page only in compact mode.
    editor->setCompactMode (true);
    auto main = editor->buildMainPage();
    auto* target = dynamic_cast<juce::ComboBox*> (controlCaptioned (*main, "Target"));
    ASSERT_NE (target, nullptr);

    juce::ComboBox* meterBox = nullptr;
    // The meter panel's box is found through the view's children. The loop keeps the last match,
    // so it relies on the view having a single ComboBox as a direct child.
    for (auto* child : editor->meterView.getChildren())
        if (auto* box = dynamic_cast<juce::ComboBox*> (child))
            meterBox = box;
    ASSERT_NE (meterBox, nullptr);

    target->setSelectedId (9, juce::sendNotificationSync);   // EBU R128
    // Id 9 is index 8 in the list of targets, which starts with "Off" at 0.
    EXPECT_EQ (processor->getParameterValue ("loudTarget"), 8.0f);
    EXPECT_EQ (meterBox->getSelectedId(), 9);

    // The other direction: the page's own box is not touched and still has to follow.
    meterBox->setSelectedId (2, juce::sendNotificationSync);   // Spotify
    EXPECT_EQ (target->getSelectedId(), 2);
}

TEST_F (SettingsPages, MainButtonTextsStayAsBuiltUntilThePageIsBuiltAgain)
{
    open (true);
    processor->setSystemAudioMode (false);
    editor->setCompactMode (true);
    auto main = editor->buildMainPage();
    auto& system = buttonCaptioned (*main, "System audio");
    EXPECT_EQ (system.getButtonText(), "Turn on");

    // The handler is called directly, so no posted click has to be waited for. The page must
    // survive its own button's action, since system is read again below.
    system.onClick();
    EXPECT_TRUE (processor->systemAudioActive.load());
    EXPECT_TRUE (editor->systemButton.getToggleState());
    EXPECT_EQ (system.getButtonText(), "Turn on");
    EXPECT_NE (controlCaptioned (*main, "Output gain"), nullptr);
    EXPECT_EQ (main->getRows().size(), 13);

    auto again = editor->buildMainPage();
    EXPECT_EQ (buttonCaptioned (*again, "System audio").getButtonText(), "Turn off");
    EXPECT_EQ (controlCaptioned (*again, "Output gain"), nullptr);
    // Output gain and Dim go and the note comes: 13 - 2 + 1 = 12. The first page still exists
    // beside this one with its 13 rows.
    EXPECT_EQ (again->getRows().size(), 12);

    // The preset row shows the name of the moment it was built.
    editor->presetStore.applyFactoryPreset ("Mastering");
    EXPECT_EQ (buttonCaptioned (*again, "Preset").getButtonText(), "Default");
    // The temporary page lasts until the end of this statement, so the button reference is still
    // valid when its text is read.
    EXPECT_EQ (buttonCaptioned (*editor->buildMainPage(), "Preset").getButtonText(), "Mastering");

    // Loudness stats: integrated, maxima, true peak, range and the block count start again.
    auto& meter = processor->loudnessMeter;
    // Two readings that the reset must change, and a momentary one that it must leave alone.
    meter.integratedLufs = -12.0f;
    meter.truePeak = 0.5f;
    meter.momentaryLufs = -14.0f;
    buttonCaptioned (*again, "Loudness stats").onClick();
    EXPECT_EQ (meter.integratedLufs.load(), -100.0f);
    EXPECT_EQ (meter.truePeak.load(), 0.0f);
    EXPECT_EQ (meter.momentaryLufs.load(), -14.0f);
    // Only the integrated value and the true peak are read back directly. For the rest the test
    // sees just that a reset was requested.
    EXPECT_TRUE (meter.resetRequested.load());
}

TEST_F (SettingsPages, ButtonActionsDoNothingOnceTheEditorIsGone)
{
    // Standalone and compact mode together give the MAIN page all three buttons clicked below.
    // System audio starts off, so an action that still ran would show as a change.
    open (true);
    processor->setSystemAudioMode (false);
    editor->setCompactMode (true);
    auto spectrum = editor->buildSpecPage();
    auto main = editor->buildMainPage();
    // Normalised 1.0 is the last of the four choices, index 3. Clear would set 0, so the 3
    // expected at the end shows that it had no effect.
    parameter ("specRefFactory").setValueNotifyingHost (1.0f);

    // Both pages outlive the editor from here on, so their button actions must not reach into it.
    editor.reset();
    for (const char* caption : { "Loudness stats", "Preset", "System audio" })
        buttonCaptioned (*main, caption).onClick();
    for (const char* caption : { "Capture ref", "Clear ref" })
        buttonCaptioned (*spectrum, caption).onClick();
    EXPECT_FALSE (processor->systemAudioActive.load());
    EXPECT_EQ (processor->getParameterValue ("specRefFactory"), 3.0f);
    // The pages are destroyed while the processor still exists but the editor does not, so their
    // destruction cannot depend on the editor either.
    main.reset();
    spectrum.reset();
}

TEST (SettingsPanel, RowsForIdsTheTreeDoesNotHoldAreShownWithoutEffect)
{
    // Declared before the page, and so destroyed after it, because the page works on this
    // processor's parameters.
    KaveloAudioProcessor processor;
    SettingsPanel page (processor.parameters);
    page.addToggle ("Toggle", "noSuchId").addSlider ("Slider", "noSuchId").addChoice ("Choice", "noSuchId", { "A", "B" })
        .updateSize();
    // Unbound rows take up the same 34 px as bound ones.
    EXPECT_EQ (page.getHeight(), 24 + 3 * 34);
    for (auto* row : page.getRows())
        EXPECT_TRUE (row->control->isVisible());

    // These casts are to references, so a control of the wrong type throws std::bad_cast instead
    // of giving null.
    dynamic_cast<juce::Button&> (*page.getRows()[0]->control).setToggleState (true, juce::sendNotificationSync);
    dynamic_cast<juce::ComboBox&> (*page.getRows()[2]->control).setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (processor.getParameterValue ("noSuchId"), 0.0f);
}
