#pragma once

#include <juce_core/juce_core.h>

/** A new empty folder in the system's temporary folder, deleted with everything in it
    when this goes. */
struct TemporaryFolder
{
    TemporaryFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("kavelo-test", {}, false))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    /** A file directly inside the folder, its name joined by hand (the framework takes a
        name starting with '~' for a path of its own). */
    juce::File child (const juce::String& name) const { return juce::File (folder.getFullPathName() + "/" + name); }

    const juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
};
