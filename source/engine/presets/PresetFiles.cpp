#include "engine/presets/PresetFiles.h"

#include <cstdio>

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
 #include <sys/stat.h>
#endif

namespace PresetFiles
{
    namespace
    {
        /** A regular file (after symbolic links): a folder, a pipe or a device named like
            a preset is never opened as one (reading a pipe would wait for ever). */
        bool isRegularFile (const juce::File& f)
        {
           #if JUCE_LINUX || JUCE_BSD || JUCE_MAC
            struct stat st {};
            return ::stat (f.getFullPathName().toRawUTF8(), &st) == 0 && S_ISREG (st.st_mode);
           #else
            return f.existsAsFile();
           #endif
        }

        bool isPresetExtension (const juce::String& extension)
        {
            return extension.equalsIgnoreCase (".xml");
        }
    }

    juce::File chooseFolder (const juce::File& moduleFile, const juce::File& dataFolder)
    {
        const auto candidate = moduleFile.getParentDirectory().getParentDirectory()
                                   .getChildFile ("Resources").getChildFile ("Presets");
        candidate.createDirectory();

        auto chosen = dataFolder.getChildFile ("Vabrin Media").getChildFile ("Kavelo").getChildFile ("Presets");
        if (candidate.isDirectory())
        {
            const auto probe = candidate.getChildFile (".write-test");
            if (probe.create().wasOk())   // a probe that exists already counts as created
            {
                probe.deleteFile();
                chosen = candidate;
            }
        }

        chosen.createDirectory();
        return chosen;
    }

    juce::File folderForThisModule()
    {
        return chooseFolder (juce::File::getSpecialLocation (juce::File::currentExecutableFile),
                             juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory));
    }

    juce::StringArray listNames (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*"))
        {
            // The name is all before the last '.': ".xml" has none (the framework's own
            // split would call all of it the name).
            const auto fileName = f.getFileName();
            const auto name = fileName.upToLastOccurrenceOf (".", false, false);
            if (name.isNotEmpty() && isPresetExtension (fileName.substring (name.length())) && isRegularFile (f))
                names.add (name);
        }

        names.sort (true);
        return names;
    }

    juce::File directChild (const juce::File& folder, const juce::String& fileName)
    {
        const auto folderPath = folder.getFullPathName();
        if (folderPath.isEmpty() || fileName.isEmpty() || fileName.containsChar ('/') || fileName == "."
            || fileName == "..")
            return {};

        const juce::File child (juce::File::addTrailingSeparator (folderPath) + fileName);
        if (child.getParentDirectory() != folder || child.getFileName() != fileName)
            return {};

        return child;
    }

    juce::File findPresetFile (const juce::File& folder, const juce::String& name)
    {
        if (name.isEmpty())
            return {};

        // Each letter of "xml" in either case, in the order the names sort in (upper case
        // first), so the first regular file found is the first sorted. Looking the few
        // names up costs a handful of file-system calls where a listing reads the folder.
        for (int variant = 0; variant < 8; ++variant)
        {
            juce::String extension (".");
            for (int letter = 0; letter < 3; ++letter)
            {
                const bool lower = (variant >> (2 - letter)) & 1;
                const char c = "xml"[letter];
                extension += juce::String::charToString (lower ? c : (char) (c - 'a' + 'A'));
            }

            const auto f = directChild (folder, name + extension);
            if (f != juce::File() && isRegularFile (f))
                return f;
        }
        return {};
    }

    bool writeFile (const juce::File& folder, const juce::String& fileName, const juce::String& text)
    {
        const auto target = directChild (folder, fileName);
        // A hidden name that no listing takes for a preset.
        const auto temporary = directChild (folder, "." + fileName + "."
                                                        + juce::String::toHexString (juce::Random::getSystemRandom().nextInt())
                                                        + ".tmp");
        if (target == juce::File() || temporary == juce::File())
            return false;

        bool written = false;
        {
            juce::FileOutputStream out (temporary);
            if (out.openedOk() && out.setPosition (0) && out.truncate().wasOk())
            {
                out.writeText (text, false, false, nullptr);
                out.flush();
                written = out.getStatus().wasOk();
            }
        }

        // rename replaces an existing file in one step and refuses to replace a folder.
        if (written && std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
            return true;

        temporary.deleteFile();
        return false;
    }
}
