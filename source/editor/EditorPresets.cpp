/*
 * Offers presets through the header's box, a popup menu at the gear and stepping, and saves new
 * ones through a dialog. Whichever way a preset is applied, applyLayoutFromProcessor() follows, so
 * the editor takes over the layout now held by the processor. Between choices the box has no
 * selected entry and shows the current preset's name as its placeholder text. The menu and the
 * dialog return at once and finish later in callbacks, which check that the editor still exists.
 */
#include "editor/KaveloAudioProcessorEditor.h"

#include "editor/PresetStepping.h"

namespace
{
    // Entry i of a list gets the list's first id plus i, and an id's range tells the kind of
    // preset, so the factory list must stay below 100 entries. No id may be 0, which means
    // "nothing selected".
    constexpr int firstFactoryId = 1;
    constexpr int firstUserId = 100;
    constexpr int saveEntryId = 9999;
}

void KaveloAudioProcessorEditor::rebuildPresetMenu()
{
    // Without a notification, so that refilling the list is not taken for a choice by the user.
    presetBox.clear (juce::dontSendNotification);
    presetBox.addItemList (presetStore.getFactoryPresetNames(), firstFactoryId);

    const auto user = presetStore.getUserPresetNames();
    if (! user.isEmpty())
    {
        presetBox.addSeparator();
        presetBox.addItemList (user, firstUserId);
    }

    presetBox.addSeparator();
    presetBox.addItem ("Save current...", saveEntryId);
}

void KaveloAudioProcessorEditor::presetChosen()
{
    const int id = presetBox.getSelectedId();
    // The preset is chosen by the entry's text, so a stale entry names the preset it showed.
    const auto text = presetBox.getText();

    // Tested first, because 9999 also satisfies the user range below.
    if (id == saveEntryId)
    {
        showSaveDialog();
    }
    else if (id >= firstFactoryId && id < firstUserId)
    {
        if (presetStore.getFactoryPresetNames().contains (text))
        {
            presetStore.applyFactoryPreset (text);
            applyLayoutFromProcessor();
        }
    }
    else if (id >= firstUserId)
    {
        presetStore.loadUserPreset (text);
        applyLayoutFromProcessor();
    }

    // Back to no selection, so that picking the same entry again counts as a change;
    // refreshFrame() also updates the shown name only while the id is 0. After "Save current..."
    // this runs while the dialog is still open.
    presetBox.setSelectedId (0, juce::dontSendNotification);
    presetBox.setTextWhenNothingSelected (presetStore.getCurrentPresetName());
}

void KaveloAudioProcessorEditor::showSaveDialog()
{
    auto* dialog = new juce::AlertWindow ("Save Preset", "Preset name:", juce::MessageBoxIconType::NoIcon, nullptr);
    dialog->addTextEditor ("name", "My Preset", {});
    dialog->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The dialog's buttons come first in its focus order, so the keyboard focus would land
    // on "Save" and typing would go nowhere: the name field takes it instead (its text
    // selected, so typing replaces it; Return and Escape still reach the buttons).
    if (auto* field = dialog->getTextEditor ("name"))
        field->setExplicitFocusOrder (1);

    // The dialog may outlive the editor (and the processor): its callback then does nothing.
    juce::Component::SafePointer<KaveloAudioProcessorEditor> editor (this);
    // Returns at once. The final true makes the dialog delete itself when dismissed, so nothing
    // else has to own it.
    dialog->enterModalState (true,
                             juce::ModalCallbackFunction::create ([editor, dialog] (int result)
                             {
                                 // Called before the dialog deletes itself.
                                 if (auto* e = editor.getComponent())
                                     e->savePresetDialogFinished (result, dialog->getTextEditorContents ("name"));
                             }),
                             true);
}

void KaveloAudioProcessorEditor::savePresetDialogFinished (int result, const juce::String& typedName)
{
    // 1 is the Save button's value; Cancel and Escape give 0.
    if (result != 1)
        return;

    // A name of blanks only is empty after trimming and saves nothing.
    const auto name = typedName.trim();
    if (name.isEmpty())
        return;

    presetStore.saveUserPreset (name);
    // Rebuilt after saving, so that a new name is in the list.
    rebuildPresetMenu();
    presetBox.setTextWhenNothingSelected (presetStore.getCurrentPresetName());
}

void KaveloAudioProcessorEditor::showPresetMenu()
{
    juce::PopupMenu menu;
    int id = firstFactoryId;
    for (const auto& name : presetStore.getFactoryPresetNames())
        menu.addItem (id++, name);

    const auto user = presetStore.getUserPresetNames();
    if (! user.isEmpty())
    {
        menu.addSeparator();
        // User ids start at 100 however many factory presets there are: with 12 of those, the ids
        // run from 1 to 12 and go on at 100.
        id = firstUserId;
        for (const auto& name : user)
            menu.addItem (id++, name);
    }

    juce::Component::SafePointer<KaveloAudioProcessorEditor> editor (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&gearButton),
                        [editor] (int chosenId)
                        {
                            if (auto* e = editor.getComponent())
                                e->presetMenuFinished (chosenId);
                        });
}

void KaveloAudioProcessorEditor::presetMenuFinished (int chosenId)
{
    // 0 means the menu was closed without a choice.
    if (chosenId == 0)
        return;

    if (chosenId < firstUserId)
    {
        const auto factory = presetStore.getFactoryPresetNames();
        if (juce::isPositiveAndBelow (chosenId - firstFactoryId, factory.size()))
            presetStore.applyFactoryPreset (factory[chosenId - firstFactoryId]);
    }
    else
    {
        // Resolved against the user list as it is now.
        const auto user = presetStore.getUserPresetNames();
        // Id 102 gives index 2, the third name. If the list has become shorter since the menu
        // opened, the index may be out of range and nothing is loaded.
        if (juce::isPositiveAndBelow (chosenId - firstUserId, user.size()))
            presetStore.loadUserPreset (user[chosenId - firstUserId]);
    }

    applyLayoutFromProcessor();
}

void KaveloAudioProcessorEditor::stepPreset (int direction)
{
    auto names = presetStore.getFactoryPresetNames();
    const int factoryCount = names.size();
    names.addArray (presetStore.getUserPresetNames());

    // Positions run through the factory names and then the user names: with 10 factory presets,
    // position 11 is the second user preset. The position decides the kind, even if both lists
    // hold the same name.
    const int position = steppedPresetPosition (names, presetStore.getCurrentPresetName(), direction);
    if (position < 0)
        return;

    if (position < factoryCount)
        presetStore.applyFactoryPreset (names[position]);
    else
        presetStore.loadUserPreset (names[position]);

    applyLayoutFromProcessor();
    presetBox.setTextWhenNothingSelected (presetStore.getCurrentPresetName());
}

void KaveloAudioProcessorEditor::saveButtonClicked()
{
    // Takes the same path as choosing "Save current..." in the box. A second click works because
    // presetChosen() has put the selection back to 0; selecting an id already selected sends
    // nothing.
    presetBox.setSelectedId (saveEntryId, juce::sendNotificationAsync);
}

void KaveloAudioProcessorEditor::applyLayoutFromProcessor()
{
    // Copied first, because layoutFull() reads the editor's own members.
    copyLayoutFromProcessor();
    resized();
}

void KaveloAudioProcessorEditor::applyStartupPreset()
{
    // Only the exact name of a factory preset; anything else, a user preset's name included, is ignored.
    const auto name = juce::SystemStats::getEnvironmentVariable ("KAVELO_PRESET", {});
    if (name.isEmpty() || ! presetStore.getFactoryPresetNames().contains (name))
        return;

    presetStore.applyFactoryPreset (name);
    applyLayoutFromProcessor();
    presetBox.setTextWhenNothingSelected (presetStore.getCurrentPresetName());
}
