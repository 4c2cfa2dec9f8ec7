#pragma once

#include <juce_core/juce_core.h>

/** Where user preset files live and how a preset name maps to its file. A user preset is
    a regular file directly inside the presets folder, named after the preset with the
    extension ".xml" (in any letter case); the preset's name is the file name without its
    last extension. */
namespace PresetFiles
{
    /** The presets folder for a module file (the program, or the plug-in's module inside
        its bundle) and the user's application-data folder: "Resources/Presets" two levels
        above the module when a probe file can be created there, else
        "Vabrin Media/Kavelo/Presets" inside the data folder. The chosen folder is created
        (with its parents) when it can be. */
    juce::File chooseFolder (const juce::File& moduleFile, const juce::File& dataFolder);

    /** chooseFolder for the module holding this code and the user's application data. */
    juce::File folderForThisModule();

    /** The user preset names in the folder, sorted ignoring letter case. */
    juce::StringArray listNames (const juce::File& folder);

    /** The file of a listed user preset: the regular direct child of the folder whose name
        without its last extension is exactly the given name and whose extension is ".xml"
        in any letter case (the first in sorted order when there are several). A name that
        would reach outside the folder, or that no such file has, gives a non-existent
        File(). */
    juce::File findPresetFile (const juce::File& folder, const juce::String& name);

    /** The direct child of the folder with the given file name, joined by hand (the
        framework takes a name starting with '~' as a path of its own); File() when the
        name holds a separator or the result is not a direct child. */
    juce::File directChild (const juce::File& folder, const juce::String& fileName);

    /** Writes the text to the direct child of the folder with the given file name,
        replacing an existing file at once (through a temporary file and a rename);
        false when any step fails. */
    bool writeFile (const juce::File& folder, const juce::String& fileName, const juce::String& text);
}
