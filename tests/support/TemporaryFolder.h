#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

/** A new empty folder of this object's own in the system's temporary folder, deleted with
    everything in it when this goes. mkdtemp picks and creates the name in one step, so test
    processes running side by side never share a folder. */
struct TemporaryFolder
{
    TemporaryFolder() : folder (makeUniqueFolder()) {}

    ~TemporaryFolder() { folder.deleteRecursively(); }

    /** A file directly inside the folder, its name joined by hand (the framework takes a
        name starting with '~' for a path of its own). */
    juce::File child (const juce::String& name) const { return juce::File (folder.getFullPathName() + "/" + name); }

    const juce::File folder;

private:
    static juce::File makeUniqueFolder()
    {
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("kavelo-test-XXXXXX").getFullPathName().toStdString();
        if (mkdtemp (pattern.data()) == nullptr)
            return {};
        return juce::File (juce::String (pattern));
    }

    JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
};
