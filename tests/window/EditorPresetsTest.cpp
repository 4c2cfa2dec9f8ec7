/*
 * Drives the preset controls of a real editor: the box, the save dialog, the menu, the arrows and
 * the startup variable, against preset files in a temporary folder. A test prepares the processor
 * and files, opens the editor, triggers a control and, where clicks, dialogs or menus finish
 * asynchronously, runs the message loop. The current name lives in the processor's state, and the
 * box shows it as its text for no selection, so several tests compare both. The last tests close
 * editor and processor while a dialog or menu is still up.
 */
#include <gtest/gtest.h>

#include "editor/KaveloAudioProcessorEditor.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TemporaryFolder.h"

#include <cstdlib>

namespace
{
    struct EditorPresets : public testing::Test
    {
        // Dialogs and menus are told to close first, then the editor goes before the processor it
        // refers to. The loop runs last so that their posted callbacks arrive before the next test
        // begins.
        void TearDown() override
        {
            juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
            juce::PopupMenu::dismissAllActiveMenus();
            editor.reset();
            processor.reset();
            runMessageLoopFor (30);   // dismissed dialogs and menus go after both
        }

        // A processor that a test has already set up is kept; otherwise a new one is made. The
        // returned reference holds until the editor is reset or open() is called again.
        KaveloAudioProcessorEditor& open()
        {
            if (processor == nullptr)
                processor = std::make_unique<KaveloAudioProcessor>();
            editor = std::make_unique<KaveloAudioProcessorEditor> (*processor, presets.folder);
            return *editor;
        }

        /** A user preset file saved from the current setup under the name; the current
            preset name stays what it was. */
        void userPreset (const juce::String& name)
        {
            // The processor must exist by now. Saving makes the saved preset current, so the
            // earlier name is put back; an open editor's box is not refilled by this separate
            // store.
            const auto current = processor->getStateProperty ("presetName");
            PresetStore (*processor, presets.folder).saveUserPreset (name);
            processor->setStateProperty ("presetName", current);
        }

        float raw (const char* id) { return processor->getParameterValue (id); }

        void setRaw (const char* id, float value)
        {
            auto* r = processor->parameters.getParameter (id);
            // setValueNotifyingHost takes 0 to 1, so the value in the parameter's own units is
            // converted first.
            r->setValueNotifyingHost (r->convertTo0to1 (value));
        }

        /** A key typed into the dialog, as its window would pass it on. */
        static void press (juce::Component* dialog, int keyCode) { dialog->keyPressed (juce::KeyPress (keyCode)); }

        juce::AlertWindow* openDialog()
        {
            // Index 0 is the frontmost modal component; with none open, or one of another type,
            // the result is null.
            return dynamic_cast<juce::AlertWindow*> (juce::ModalComponentManager::getInstance()->getModalComponent (0));
        }

        /** The box's entries as "id:text" (separators are not entries). */
        juce::StringArray entries (juce::ComboBox& box)
        {
            juce::StringArray items;
            for (int i = 0; i < box.getNumItems(); ++i)
                items.add (juce::String (box.getItemId (i)) + ":" + box.getItemText (i));
            return items;
        }

        // Members are destroyed in reverse order, so the folder outlives the processor and editor
        // that use it.
        TemporaryFolder presets;
        std::unique_ptr<KaveloAudioProcessor> processor;
        std::unique_ptr<KaveloAudioProcessorEditor> editor;
    };

    // The pointer to the name is kept, not a copy, so it has to outlive the object. Leaving the
    // scope removes the variable.
    struct ScopedEnvironment
    {
        ScopedEnvironment (const char* variable, const char* value) : name (variable) { setenv (name, value, 1); }
        ~ScopedEnvironment() { unsetenv (name); }
        const char* name;
    };
}

TEST_F (EditorPresets, TheBoxListsFactoryUserAndSaveEntriesAndShowsTheName)
{
    processor = std::make_unique<KaveloAudioProcessor>();
    userPreset ("beta");
    userPreset ("Alpha");
    auto& e = open();
    // Factory entries count from 1, user entries from 100 in alphabetical order although beta was
    // saved first, and the save entry has an id far above both.
    EXPECT_EQ (entries (e.presetBox),
               juce::StringArray ({ "1:Default", "2:Mix Bus", "3:Mastering", "4:Streaming", "5:Broadcast", "6:Tracking",
                                    "7:Vocal", "8:Low End", "9:Phase / Stereo", "10:Sound Design", "11:DJ / Club",
                                    "100:Alpha", "101:beta", "9999:Save current..." }));
    EXPECT_EQ (e.presetBox.getSelectedId(), 0);
    EXPECT_EQ (e.presetBox.getTextWhenNothingSelected(), "Default");
    EXPECT_EQ (e.presetStore.getPresetsFolder(), presets.folder);
}

TEST_F (EditorPresets, ChoosingAnEntryAppliesItAndLeavesNoSelection)
{
    auto& e = open();
    e.presetBox.setSelectedId (3, juce::sendNotificationSync);   // Mastering
    EXPECT_EQ (raw ("fftSize"), 6.0f);
    EXPECT_EQ (e.uiMeterW, 340);
    EXPECT_FLOAT_EQ (e.uiFracSpec, 0.68f);
    EXPECT_EQ (e.presetBox.getSelectedId(), 0);
    EXPECT_EQ (e.presetBox.getTextWhenNothingSelected(), "Mastering");

    // The current preset's entry applies it again.
    setRaw ("fftSize", 1.0f);
    // Entry 3 counts as a change again because the box was left without a selection; a ComboBox
    // does not notify when the id it already has is set.
    e.presetBox.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (raw ("fftSize"), 6.0f);

    // A user entry whose file went: no parameter changes, the layout values are taken back.
    processor->uiMeterW = 300;
    userPreset ("Gone");
    e.rebuildPresetMenu();
    presets.child ("Gone.xml").deleteFile();
    // Gone is the single user preset, so its id is 100. The box was filled while the file existed,
    // and the failed load still copies the processor's 300 over the editor's 340.
    e.presetBox.setSelectedId (100, juce::sendNotificationSync);
    EXPECT_EQ (raw ("fftSize"), 6.0f);
    EXPECT_EQ (e.uiMeterW, 300);
    EXPECT_EQ (e.presetBox.getTextWhenNothingSelected(), "Mastering");
}

TEST_F (EditorPresets, TheSaveDialogSavesTheTypedNameOnReturnOnly)
{
    auto& e = open();
    // triggerClick posts the click, so the dialog appears while the loop runs.
    e.saveButton.triggerClick();
    runMessageLoopFor (30);
    auto* dialog = openDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Save Preset");
    EXPECT_EQ (dialog->getTextEditorContents ("name"), "My Preset");
    EXPECT_EQ (e.presetBox.getSelectedId(), 0);   // the box shows the name again while the dialog is open
    EXPECT_EQ (e.presetBox.getTextWhenNothingSelected(), "Default");

    press (dialog, juce::KeyPress::escapeKey);
    runMessageLoopFor (30);
    EXPECT_EQ (openDialog(), nullptr);
    EXPECT_TRUE (e.presetStore.getUserPresetNames().isEmpty());

    // A blank name closes the dialog and changes nothing.
    e.saveButtonClicked();
    runMessageLoopFor (30);
    ASSERT_NE (openDialog(), nullptr);
    openDialog()->getTextEditor ("name")->setText ("   ");
    press (openDialog(), juce::KeyPress::returnKey);
    runMessageLoopFor (30);
    EXPECT_EQ (openDialog(), nullptr);
    EXPECT_TRUE (e.presetStore.getUserPresetNames().isEmpty());
    EXPECT_EQ (e.presetStore.getCurrentPresetName(), "Default");

    e.saveButtonClicked();
    runMessageLoopFor (30);
    ASSERT_NE (openDialog(), nullptr);
    press (openDialog(), juce::KeyPress::returnKey);
    runMessageLoopFor (30);
    EXPECT_EQ (openDialog(), nullptr);
    EXPECT_TRUE (presets.child ("My Preset.xml").existsAsFile());
    EXPECT_TRUE (entries (e.presetBox).contains ("100:My Preset"));
    EXPECT_EQ (e.presetBox.getTextWhenNothingSelected(), "My Preset");
    e.syncHeader();
    EXPECT_EQ (e.presetBox.getProperties()["glassPreset"].toString(), "USER");

    // A file that cannot be written leaves "Default".
    presets.child ("Blocked.xml").createDirectory();
    // A folder that has the preset file's name makes the write fail, and My Preset, current until
    // now, gives way to Default.
    e.savePresetDialogFinished (1, "Blocked");
    EXPECT_EQ (e.presetBox.getTextWhenNothingSelected(), "Default");
}

TEST_F (EditorPresets, MenuResultsAreResolvedWhenTheyArrive)
{
    processor = std::make_unique<KaveloAudioProcessor>();
    setRaw ("tilt", 5.0f);
    userPreset ("Alpha");
    auto& e = open();
    // Alpha was saved with a tilt of 5; moving it to 1 makes its loading visible.
    setRaw ("tilt", 1.0f);

    e.presetMenuFinished (2);   // Mix Bus
    EXPECT_EQ (e.presetStore.getCurrentPresetName(), "Mix Bus");
    EXPECT_EQ (e.presetBox.getTextWhenNothingSelected(), "Default");   // the box follows at the next pass
    EXPECT_FLOAT_EQ (e.uiFracSpec, 0.6f);

    e.presetMenuFinished (100);
    EXPECT_EQ (e.presetStore.getCurrentPresetName(), "Alpha");
    EXPECT_NEAR (raw ("tilt"), 5.0f, 1e-5);

    // Positions that no longer exist change nothing but the layout copies.
    processor->uiMeterW = 200;
    // 12 is one past the eleven factory entries, 101 one past the single user preset, and 0 is no
    // entry.
    for (int id : { 12, 101, 0 })
        e.presetMenuFinished (id);
    EXPECT_EQ (e.presetStore.getCurrentPresetName(), "Alpha");
    EXPECT_EQ (e.uiMeterW, 200);

    // The menu dismissed: nothing happens.
    e.showPresetMenu();
    runMessageLoopFor (30);
    juce::PopupMenu::dismissAllActiveMenus();
    runMessageLoopFor (30);
    EXPECT_EQ (e.presetStore.getCurrentPresetName(), "Alpha");
}

TEST_F (EditorPresets, ArrowsStepThroughFactoryThenUserPresets)
{
    auto& e = open();
    struct Step { int direction; const char* expected; };
    // The order wraps at both ends: with no user presets yet, one step back from Default, the
    // first, reaches DJ / Club, the last, and one step forward returns.
    for (auto s : { Step { -1, "DJ / Club" }, Step { 1, "Default" }, Step { 1, "Mix Bus" }, Step { -1, "Default" } })
    {
        if (s.direction < 0)
            e.previousButton.triggerClick();
        else
            e.nextButton.triggerClick();
        runMessageLoopFor (5);
        EXPECT_EQ (e.presetStore.getCurrentPresetName(), s.expected);
        EXPECT_EQ (e.presetBox.getTextWhenNothingSelected(), s.expected);
    }

    userPreset ("Zed");   // added on disk after the box was filled: stepped to all the same
    e.presetStore.setCurrentPresetName ("Default");
    e.stepPreset (-1);
    EXPECT_EQ (e.presetStore.getCurrentPresetName(), "Zed");
    e.stepPreset (1);
    EXPECT_EQ (e.presetStore.getCurrentPresetName(), "Default");

    // A user preset that cannot be loaded: the name stays, so the next step tries it again.
    presets.child ("Zed.xml").replaceWithText ("not a state");
    e.presetStore.setCurrentPresetName ("DJ / Club");
    e.stepPreset (1);
    EXPECT_EQ (e.presetStore.getCurrentPresetName(), "DJ / Club");

    // A name in neither list goes to the last entry backwards: Zed still cannot load.
    e.presetStore.setCurrentPresetName ("Gone");
    e.stepPreset (-1);
    EXPECT_EQ (e.presetStore.getCurrentPresetName(), "Gone");
    // Forwards, a name in neither list starts at the first entry, which loads.
    e.stepPreset (1);
    EXPECT_EQ (e.presetStore.getCurrentPresetName(), "Default");
}

TEST_F (EditorPresets, TheTagFollowsTheCurrentName)
{
    processor = std::make_unique<KaveloAudioProcessor>();
    userPreset ("Mine");
    auto& e = open();
    auto tag = [&] { return e.presetBox.getProperties()["glassPreset"].toString(); };

    struct Case { const char* name; const char* tag; };
    // User presets are matched by exact case: Mine is found, mine is not.
    for (auto c : { Case { "Mastering", "FACTORY" }, Case { "Mine", "USER" }, Case { "mine", "" },
                    Case { "Default", "FACTORY" }, Case { "Nothing", "" } })
    {
        e.presetStore.setCurrentPresetName (c.name);
        e.syncHeader();
        EXPECT_EQ (tag(), c.tag) << c.name;
    }

    e.presetStore.setCurrentPresetName ("Mine");
    e.syncHeader();
    // The file is looked for again at the next sync, so its removal clears the tag although the
    // name stays.
    presets.child ("Mine.xml").deleteFile();
    e.syncHeader();
    EXPECT_EQ (tag(), "");
}

TEST_F (EditorPresets, TheStartupPresetIsAFactoryNameExactly)
{
    {
        ScopedEnvironment env ("KAVELO_PRESET", "Mastering");
        auto& e = open();
        EXPECT_EQ (e.presetBox.getTextWhenNothingSelected(), "Mastering");
        EXPECT_EQ (raw ("fftSize"), 6.0f);
        EXPECT_EQ (e.uiMeterW, 340);
    }
    // User presets and names in other case are ignored. A new processor is made per round, since
    // the one used above would keep fftSize at 6 instead of the initial 5.
    for (const char* ignored : { "mastering", "Mine", "" })
    {
        editor.reset();
        processor = std::make_unique<KaveloAudioProcessor>();
        userPreset ("Mine");
        ScopedEnvironment env ("KAVELO_PRESET", ignored);
        auto& e = open();
        EXPECT_EQ (e.presetBox.getTextWhenNothingSelected(), "Default") << ignored;
        EXPECT_EQ (raw ("fftSize"), 5.0f) << ignored;
    }
}

TEST_F (EditorPresets, LayoutTakenBackWithinItsLimits)
{
    auto& e = open();
    // 1000 is cut to 480, 0.1 raised to 0.2 and 0.9 lowered to 0.8. NaN, for which comparisons
    // with a limit are false, must still end as a number, 0.25.
    processor->uiMeterW = 1000;
    processor->uiFracSpec = std::numeric_limits<float>::quiet_NaN();
    processor->uiFracScope = 0.1f;
    processor->uiFracSg = 0.9f;
    e.applyLayoutFromProcessor();
    EXPECT_EQ (e.uiMeterW, 480);
    EXPECT_FLOAT_EQ (e.uiFracSpec, 0.25f);
    EXPECT_FLOAT_EQ (e.uiFracScope, 0.2f);
    EXPECT_FLOAT_EQ (e.uiFracSg, 0.8f);
}

TEST_F (EditorPresets, EditorAndProcessorGoWhileTheDialogIsOpen)
{
    // Under AddressSanitizer: the dialog's key presses after both are gone touch neither.
    for (int key : { juce::KeyPress::escapeKey, juce::KeyPress::returnKey })
    {
        auto& e = open();
        e.saveButtonClicked();
        runMessageLoopFor (30);
        // A SafePointer turns null when the dialog is deleted, so it can tell the open dialog from
        // the dismissed one without touching freed memory.
        juce::Component::SafePointer<juce::AlertWindow> dialog (openDialog());
        ASSERT_NE (dialog, nullptr);

        editor.reset();
        processor.reset();
        runMessageLoopFor (10);
        ASSERT_NE (dialog, nullptr);   // the dialog stays until it is dismissed
        press (dialog, key);
        runMessageLoopFor (30);
        EXPECT_EQ (dialog, nullptr);
        EXPECT_TRUE (presets.folder.findChildFiles (juce::File::findFiles, false, "*").isEmpty());
    }
}

TEST_F (EditorPresets, EditorAndProcessorGoWhileTheMenuIsOpen)
{
    auto& e = open();
    e.showPresetMenu();
    runMessageLoopFor (30);
    editor.reset();
    processor.reset();
    // The menu's callback may arrive after both are gone; the test passes if that leads to no
    // crash.
    runMessageLoopFor (50);
    juce::PopupMenu::dismissAllActiveMenus();
    runMessageLoopFor (30);
    SUCCEED();
}
