/*
 * Drives the user preset store against a real processor and a temporary folder, checking which
 * files it writes, which it accepts and what a load changes or leaves alone. The fixture ties one
 * standalone processor and one store to the same folder; tests set parameters and layout values,
 * save, edit the XML on disk, load it back and compare. The current preset name doubles as a
 * witness: tests set it to "before" and look whether a load replaced it. The final test needs no
 * processor and checks how the presets folder is picked from the path of the module.
 */
#include <gtest/gtest.h>

#include "engine/KaveloAudioProcessor.h"
#include "engine/presets/PresetFiles.h"
#include "engine/presets/PresetStore.h"
#include "tests/support/ScopedWrapperType.h"
#include "tests/support/TemporaryFolder.h"

#include <sys/stat.h>

namespace
{
    // Takes the value in the parameter's own units, such as 4.5 for "tilt", and converts it,
    // because setValueNotifyingHost expects 0 to 1. The id must name an existing parameter.
    void setRaw (KaveloAudioProcessor& p, const char* id, float value)
    {
        auto* r = p.parameters.getParameter (id);
        r->setValueNotifyingHost (r->convertTo0to1 (value));
    }

    // getDefaultValue gives a normalised number, so it is converted back to the units that
    // getParameterValue is compared in.
    float defaultOf (KaveloAudioProcessor& p, const char* id)
    {
        auto* r = p.parameters.getParameter (id);
        return r->convertFrom0to1 (r->getDefaultValue());
    }

    juce::String readFile (const juce::File& f) { return f.loadFileAsString(); }

    /** A user preset store of a standalone processor in a folder of its own. */
    struct Store : public testing::Test
    {
        // The order of these members matters. They are built from top to bottom, so the wrapper
        // type is set before the processor is constructed and the folder exists before the store
        // gets it; they are destroyed in reverse, the store before the processor it refers to.
        ScopedWrapperType standalone { juce::AudioProcessor::wrapperType_Standalone };
        TemporaryFolder presets;
        KaveloAudioProcessor processor;
        PresetStore store { processor, presets.folder };

        /** A preset file as the store writes it, saved under the name and then edited. */
        juce::String savedText (const juce::String& name)
        {
            // Saving also changes the current preset name and leaves the file behind. Tests that
            // list the folder have to delete it again, as is done with "tmp.xml".
            store.saveUserPreset (name);
            return readFile (presets.child (name + ".xml"));
        }

        // The null line ending tells JUCE to write the text as it stands, so an edited file keeps
        // its CR LF. ASSERT_TRUE returns from this helper only: after a failed write the test is
        // marked as failed but runs on.
        void write (const juce::String& fileName, const juce::String& text)
        {
            ASSERT_TRUE (presets.child (fileName).replaceWithText (text, false, false, nullptr));
        }

        // Folders are listed as well, so an unexpected one would show. Sorting makes the joined
        // text independent of the order in which the file system returns the entries.
        juce::StringArray fileNames()
        {
            juce::StringArray names;
            for (auto& f : presets.folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
                names.add (f.getFileName());
            names.sort (false);
            return names;
        }
    };
}

TEST_F (Store, SavingMakesALegalNameAndWritesTheWholeSetup)
{
    EXPECT_EQ (store.getCurrentPresetName(), "Default");   // a fresh state has no name

    setRaw (processor, "tilt", 4.5f);
    processor.uiMeterW = 333;
    processor.uiFracSpec = 0.61f;
    // The outer spaces are trimmed and the characters '/' and '?' dropped, which turns "
    // My/Preset?  " into "MyPreset".
    store.saveUserPreset ("  My/Preset?  ");
    EXPECT_EQ (fileNames().joinIntoString ("|"), "MyPreset.xml");
    EXPECT_EQ (store.getCurrentPresetName(), "MyPreset");

    const auto text = readFile (presets.child ("MyPreset.xml"));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text.substring (0, 60);
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));   // every line ends with CR LF
    auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PARAMS");
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "MyPreset");
    EXPECT_EQ (xml->getIntAttribute ("uiMeterW"), 333);
    // Only the first fraction was set above; 0.6 and 0.5 are the defaults of the other two. The
    // tolerance is needed because 0.61f widened to a double is not exactly 0.61.
    EXPECT_NEAR (xml->getDoubleAttribute ("uiFracSpec"), 0.61, 1e-6);
    EXPECT_NEAR (xml->getDoubleAttribute ("uiFracScope"), 0.6, 1e-6);
    EXPECT_NEAR (xml->getDoubleAttribute ("uiFracSg"), 0.5, 1e-6);
    EXPECT_FALSE (xml->hasAttribute ("uiW"));   // the window size is not a preset's
    // One child for each of the 47 parameters. Adding or removing a parameter means changing this
    // number.
    EXPECT_EQ (xml->getNumChildElements(), 47);

    // Nothing left after trimming and making legal: nothing written, the name unchanged.
    for (const char* blank : { "   ", "???", " /:* " })
    {
        store.saveUserPreset (blank);
        EXPECT_EQ (fileNames().joinIntoString ("|"), "MyPreset.xml") << blank;
        EXPECT_EQ (store.getCurrentPresetName(), "MyPreset") << blank;
    }

    // Saving under an existing name replaces the file; a factory name is a user preset too.
    setRaw (processor, "tilt", 1.0f);
    // The file name is the same before and after, so the value inside is what proves the
    // replacement: "tilt" reads 1.0 where the first save had 4.5.
    store.saveUserPreset ("MyPreset");
    EXPECT_NEAR (juce::parseXML (readFile (presets.child ("MyPreset.xml")))->getChildByAttribute ("id", "tilt")
                     ->getDoubleAttribute ("value"), 1.0, 1e-6);
    store.saveUserPreset ("Mix Bus");
    EXPECT_TRUE (store.getUserPresetNames().contains ("Mix Bus"));
    EXPECT_EQ (fileNames().joinIntoString ("|"), "Mix Bus.xml|MyPreset.xml");
}

TEST_F (Store, LoadingBringsTheSavedSetupBack)
{
    setRaw (processor, "fftSize", 2);
    setRaw (processor, "scopeMs", 120);
    setRaw (processor, "gonioMode", 2);
    processor.uiMeterW = 401;
    processor.uiFracScope = 0.33f;
    store.saveUserPreset ("Check");

    // Moves the setup away from the saved one, so that the checks after the load cannot pass by
    // leftovers. The assertion below confirms it: "fftSize" is at 5, not at the saved 2.
    store.applyFactoryPreset ("Default");
    processor.uiW = 1500;
    ASSERT_EQ (processor.getParameterValue ("fftSize"), 5.0f);

    EXPECT_TRUE (store.loadUserPreset ("Check"));
    EXPECT_EQ (processor.getParameterValue ("fftSize"), 2.0f);
    EXPECT_NEAR (processor.getParameterValue ("scopeMs"), 120.0f, 1e-3);
    EXPECT_EQ (processor.getParameterValue ("gonioMode"), 2.0f);
    EXPECT_EQ (processor.uiMeterW.load(), 401);
    EXPECT_FLOAT_EQ (processor.uiFracScope.load(), 0.33f);
    EXPECT_EQ (processor.uiW.load(), 1500);   // a preset carries no window size
    EXPECT_EQ (store.getCurrentPresetName(), "Check");
    // The schema stamp must be on the live state after a load, or a later restore of that state
    // would take it for an older one and map its theme again.
    EXPECT_EQ ((int) processor.getStateProperty ("stateSchema"), 2);
}

TEST_F (Store, ListsRegularXmlFilesSortedIgnoringCase)
{
    // Every file gets the text of a valid preset, so the name alone decides whether it is listed.
    // "Live.XML" counts because the extension is matched in any case; ".xml" has no name before
    // the extension and is left out.
    for (const char* name : { "beta.xml", "Alpha.xml", "gamma.xml", "Live.XML", "Mix.final.xml", "notes.txt", ".xml" })
        write (name, savedText ("tmp"));
    presets.child ("tmp.xml").deleteFile();
    presets.child ("x.xml").createDirectory();
    // Opening a pipe for reading waits for a writer. A store that tried it would hang here, so the
    // kind of the file has to be checked before it is opened.
    ASSERT_EQ (::mkfifo (presets.child ("pipe.xml").getFullPathName().toRawUTF8(), 0600), 0);

    // A sort by letter codes would put "Mix.final" ahead of "beta". Only the last extension is
    // cut, so "Mix.final.xml" keeps its inner dot.
    EXPECT_EQ (store.getUserPresetNames().joinIntoString ("|"), "Alpha|beta|gamma|Live|Mix.final");

    // Listed names load; a folder or a pipe named like a preset is never opened as one.
    struct Case { const char* name; bool loads, isUser; };
    // Names are matched exactly, although the extension is not: "live" does not find "Live.XML",
    // and "Mix" does not find "Mix.final.xml". In each row hasUserPreset has to agree with what a
    // load does.
    const Case cases[] {
        { "Live", true, true }, { "Mix.final", true, true }, { "Alpha", true, true },
        { "live", false, false }, { "alpha", false, false }, { "Mix", false, false },
        { "x", false, false }, { "pipe", false, false }, { "", false, false },
    };
    for (auto c : cases)
    {
        // Reset in each round; otherwise a refused load that wrongly touched the name could hide
        // behind the name left by the row before.
        store.setCurrentPresetName ("before");
        EXPECT_EQ (store.loadUserPreset (c.name), c.loads) << c.name;
        EXPECT_EQ (store.getCurrentPresetName(), c.loads ? juce::String (c.name) : "before") << c.name;
        EXPECT_EQ (store.hasUserPreset (c.name), c.isUser) << c.name;
    }

    // Live.xml beside Live.XML: listed for each file, loaded from the first sorted.
    write ("Live.xml", savedText ("tmp"));
    presets.child ("tmp.xml").deleteFile();
    // Capital letters have lower codes than small ones, so "Live.XML" sorts ahead of "Live.xml".
    EXPECT_EQ (PresetFiles::findPresetFile (presets.folder, "Live").getFileName(), "Live.XML");
}

TEST_F (Store, NamesNeverLeaveThePresetsFolder)
{
    // A leading '~' is a plain name here, not the home folder or a relative path.
    store.saveUserPreset ("~Mix");
    // On this platform JUCE takes a path that begins with '~' as absolute, so handing the bare
    // name to getChildFile would point outside the folder.
    EXPECT_TRUE (presets.child ("~Mix.xml").existsAsFile());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("./~Mix.xml").exists());
    EXPECT_TRUE (store.getUserPresetNames().contains ("~Mix"));
    EXPECT_TRUE (store.hasUserPreset ("~Mix"));
    store.setCurrentPresetName ("other");
    EXPECT_TRUE (store.loadUserPreset ("~Mix"));
    EXPECT_EQ (store.getCurrentPresetName(), "~Mix");

    // Preset files outside the folder, reachable by a path: never read.
    const auto text = readFile (presets.child ("~Mix.xml"));
    // The text copied to the places below was written by the store itself, so a refusal can only
    // come from the name and not from the content.
    TemporaryFolder outside;
    ASSERT_TRUE (outside.child ("x.xml").replaceWithText (text));
    ASSERT_TRUE (presets.folder.getChildFile ("sub").createDirectory());
    ASSERT_TRUE (presets.folder.getChildFile ("sub/b.xml").replaceWithText (text));
    const auto relative = "../" + outside.folder.getFileName() + "/x";
    // Three ways out of the flat folder: up and across, by an absolute path, and down into a
    // subfolder.
    for (const auto& name : { relative, outside.child ("x").getFullPathName(), juce::String ("sub/b") })
    {
        store.setCurrentPresetName ("before");
        EXPECT_FALSE (store.loadUserPreset (name)) << name;
        EXPECT_FALSE (store.hasUserPreset (name)) << name;
        EXPECT_EQ (store.getCurrentPresetName(), "before");
    }

    // Saved under such names, the separators go and the file lands in the folder.
    store.saveUserPreset (relative);
    // Only the separators go and the dots stay: with an outside folder called "abc", "../abc/x"
    // becomes "..abcx.xml".
    EXPECT_TRUE (presets.child (".." + outside.folder.getFileName() + "x.xml").existsAsFile());
    // A save that had followed the path would have changed this text, as the preset name stored
    // inside would no longer be "~Mix".
    EXPECT_EQ (readFile (outside.child ("x.xml")), text);
}

TEST_F (Store, FilesThatAreNotStatesAreRefused)
{
    const auto text = savedText ("Base");
    // "Base" was saved with the default tilt. Moving it to 5 now means that any file wrongly
    // accepted below would pull it back and show.
    setRaw (processor, "tilt", 5.0f);

    struct Case { const char* what; juce::String fileText; };
    // Each row breaks one thing in a valid text. The pattern "<PARAM " with its space matches the
    // children but not the root "<PARAMS". Dropping 12 characters cuts into the closing root tag.
    // A comment, a document type and a processing instruction are legal XML and are refused all
    // the same.
    const Case cases[] {
        { "another root", text.replace ("<PARAMS", "<FOO").replace ("</PARAMS>", "</FOO>") },
        { "not well-formed", text.dropLastCharacters (12) },
        { "a comment", text.replace ("<PARAM ", "<!-- x --><PARAM ") },
        { "a document type", text.replace ("?>", "?><!DOCTYPE PARAMS>") },
        { "a processing instruction inside", text.replace ("<PARAM ", "<?x y?>z<PARAM ") },
        { "an attribute twice", text.replace ("<PARAMS ", "<PARAMS uiMeterW=\"300\" ") },
        { "empty", "" },
    };
    for (const auto& c : cases)
    {
        write ("Bad.xml", c.fileText);
        store.setCurrentPresetName ("before");
        EXPECT_FALSE (store.loadUserPreset ("Bad")) << c.what;
        EXPECT_NEAR (processor.getParameterValue ("tilt"), 5.0f, 1e-5) << c.what;
        EXPECT_EQ (store.getCurrentPresetName(), "before") << c.what;
    }

    // Bytes that are not UTF-8.
    juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    // 0xC3 opens a two-byte UTF-8 sequence, and 0x28 cannot continue one. The XML declaration with
    // its line end takes 40 bytes, so both bytes land behind it.
    static_cast<char*> (bytes.getData())[60] = (char) 0xC3;
    static_cast<char*> (bytes.getData())[61] = (char) 0x28;
    ASSERT_TRUE (presets.child ("Bad.xml").replaceWithData (bytes.getData(), bytes.getSize()));
    EXPECT_FALSE (store.loadUserPreset ("Bad"));

    // The root's letter case does not matter.
    write ("Lower.xml", text.replace ("<PARAMS", "<params").replace ("</PARAMS>", "</params>"));
    EXPECT_TRUE (store.loadUserPreset ("Lower"));
    EXPECT_NEAR (processor.getParameterValue ("tilt"), defaultOf (processor, "tilt"), 1e-5);
    // The live tree keeps its own type and does not take over "params" from the file.
    EXPECT_EQ (processor.parameters.state.getType().toString(), "PARAMS");
}

TEST_F (Store, ValuesInAFileAreCheckedAndClamped)
{
    setRaw (processor, "tilt", 5.0f);
    processor.uiFracScope = 0.3f;
    processor.uiFracSg = 0.7f;
    const auto text = savedText ("Base");

    store.applyFactoryPreset ("Default");
    // These live values differ from the defaults and from what "Base" was saved with, so the
    // result tells which source was used. For the scope fraction that is 0.44 against 0.6 and 0.3.
    setRaw (processor, "specRange", 54.0f);
    processor.uiFracScope = 0.44f;
    processor.uiFracSg = 0.71f;
    auto edited = juce::parseXML (text);
    edited->getChildByAttribute ("id", "tilt")->setAttribute ("value", "nan");
    edited->getChildByAttribute ("id", "scopeMs")->setAttribute ("value", "1e999");
    edited->getChildByAttribute ("id", "specRange")->setAttribute ("value", "500");
    edited->setAttribute ("uiMeterW", "1000");
    edited->setAttribute ("uiFracSpec", "0.1");
    edited->setAttribute ("uiFracScope", "nan");
    edited->setAttribute ("uiFracSg", "x");
    write ("Edited.xml", edited->toString());

    // Unreadable text is treated in two ways: a parameter ends at its default, while a layout
    // value keeps what the processor had. Finite numbers out of range go to the nearest limit: 500
    // to 132, 1000 to 480 and 0.1 to 0.25.
    EXPECT_TRUE (store.loadUserPreset ("Edited"));
    EXPECT_NEAR (processor.getParameterValue ("tilt"), defaultOf (processor, "tilt"), 1e-5);
    EXPECT_NEAR (processor.getParameterValue ("scopeMs"), defaultOf (processor, "scopeMs"), 1e-3);
    EXPECT_EQ (processor.getParameterValue ("specRange"), 132.0f);
    EXPECT_EQ (processor.uiMeterW.load(), 480);
    EXPECT_FLOAT_EQ (processor.uiFracSpec.load(), 0.25f);
    EXPECT_FLOAT_EQ (processor.uiFracScope.load(), 0.44f);   // not a number: as if absent
    EXPECT_FLOAT_EQ (processor.uiFracSg.load(), 0.71f);

    // Without layout properties the layout values stay; a file renamed loads under its new name.
    auto bare = juce::parseXML (text);
    for (auto* key : { "uiMeterW", "uiFracSpec", "uiFracScope", "uiFracSg" })
        bare->removeAttribute (key);
    write ("Other.xml", bare->toString());
    processor.uiMeterW = 222;
    EXPECT_TRUE (store.loadUserPreset ("Other"));
    EXPECT_EQ (processor.uiMeterW.load(), 222);
    // The text still says presetName="Base", so this shows that the file name wins.
    EXPECT_EQ (store.getCurrentPresetName(), "Other");
}

TEST_F (Store, LoadingKeepsThemeStaticColourAndTheLiveSystemAudioFlag)
{
    ASSERT_TRUE (processor.systemAudioActive.load());
    ASSERT_TRUE ((bool) processor.getStateProperty ("sysAudio"));
    setRaw (processor, "theme", 1.0f);
    setRaw (processor, "staticColor", 1.0f);
    processor.setStateProperty ("flatColour", (int) 0xFF010203);
    auto file = juce::parseXML (savedText ("Base"));
    ASSERT_TRUE (file->getBoolAttribute ("sysAudio"));
    // The file now says off while the live state says on, so the check after the load shows which
    // of the two was kept.
    file->setAttribute ("sysAudio", "0");
    write ("Base.xml", file->toString());

    // Theme and static colour are set to values other than the file's 1 and 1, and the void value
    // removes the colour property. A colour found after the load can therefore only come from the
    // file.
    setRaw (processor, "theme", 3.0f);
    setRaw (processor, "staticColor", 0.0f);
    processor.setStateProperty ("flatColour", {});
    EXPECT_TRUE (store.loadUserPreset ("Base"));
    EXPECT_EQ (processor.getParameterValue ("theme"), 3.0f);
    EXPECT_EQ (processor.getParameterValue ("staticColor"), 0.0f);
    EXPECT_TRUE ((bool) processor.getStateProperty ("sysAudio"));
    EXPECT_TRUE (processor.systemAudioActive.load());   // the mode is not switched
    EXPECT_EQ ((int) processor.getStateProperty ("flatColour"), (int) 0xFF010203);   // the file's

    // A live state without the flag keeps the file's; a file without the colour leaves none.
    file->removeAttribute ("flatColour");
    write ("NoColour.xml", file->toString());
    processor.setStateProperty ("sysAudio", {});
    EXPECT_TRUE (store.loadUserPreset ("NoColour"));
    // The second argument is what an absent property would give. As it is true, a false result
    // proves that the file's "0" is really on the tree.
    EXPECT_FALSE ((bool) processor.getStateProperty ("sysAudio", true));
    EXPECT_TRUE (processor.systemAudioActive.load());
    EXPECT_FALSE (processor.parameters.state.hasProperty ("flatColour"));
}

TEST_F (Store, AFileThatCannotBeWrittenLeavesTheNameDefault)
{
    TemporaryFolder other;
    ASSERT_TRUE (other.child ("file").replaceWithText ("x"));
    // The parent of this folder is a regular file, so the folder cannot be created whatever rights
    // the test runs with.
    PresetStore blocked (processor, other.child ("file").getChildFile ("Presets"));
    blocked.setCurrentPresetName ("before");
    blocked.saveUserPreset ("Mine");
    // A failed write drops both the old name and the wanted one, unlike a blank name, which leaves
    // the current name as it was.
    EXPECT_EQ (blocked.getCurrentPresetName(), "Default");
    EXPECT_TRUE (blocked.getUserPresetNames().isEmpty());
    EXPECT_FALSE (blocked.loadUserPreset ("Mine"));

    // A folder in the way of the file.
    presets.child ("Taken.xml").createDirectory();
    store.saveUserPreset ("Taken");
    EXPECT_EQ (store.getCurrentPresetName(), "Default");
    EXPECT_TRUE (presets.child ("Taken.xml").isDirectory());
    EXPECT_EQ (presets.folder.findChildFiles (juce::File::findFiles, false, "*").size(), 0);   // no temporary file left
}

TEST (PresetFolder, ChosenNextToTheModuleWhenWritableElseInTheUsersData)
{
    TemporaryFolder root;
    const auto base = root.folder;
    const auto data = base.getChildFile ("data");
    const auto fallback = data.getChildFile ("Vabrin Media/Kavelo/Presets");

    // Creates the missing parent folders first and returns false when either step fails, so a
    // broken setup stops the test at the assertions below.
    auto makeFile = [&] (const char* path)
    {
        const auto f = base.getChildFile (path);
        return f.getParentDirectory().createDirectory().wasOk() && f.replaceWithText ("a file");
    };
    // Three obstacles: a file where the "Resources" folder belongs, a file where "Presets"
    // belongs, and a file already sitting under the name of the write probe in a usable folder.
    ASSERT_TRUE (makeFile ("blocked/Resources"));
    ASSERT_TRUE (makeFile ("blocked2/Resources/Presets"));
    ASSERT_TRUE (makeFile ("probe/Resources/Presets/.write-test"));

    struct Case { const char* module; juce::File expected; };
    // The folder is looked for beside the module's own directory: "probe/bin/program" leads to
    // "probe/Resources/Presets". The modules are never created, as only their paths count. Both
    // blocked rows must end in the user's data folder.
    const Case cases[] {
        { "Release/Standalone/KaveloSuiteStandalone", base.getChildFile ("Release/Resources/Presets") },
        { "Kavelo Suite.vst3/Contents/x86_64-linux/Kavelo Suite.so", base.getChildFile ("Kavelo Suite.vst3/Contents/Resources/Presets") },
        { "probe/bin/program", base.getChildFile ("probe/Resources/Presets") },
        { "blocked/bin/program", fallback },
        { "blocked2/bin/program", fallback },
    };
    for (const auto& c : cases)
    {
        const auto chosen = PresetFiles::chooseFolder (base.getChildFile (c.module), data);
        EXPECT_EQ (chosen, c.expected) << c.module;
        EXPECT_TRUE (chosen.isDirectory()) << c.module;
        // The probe file must be gone in every case, including the "probe" row, where it was there
        // before the call.
        EXPECT_FALSE (chosen.getChildFile (".write-test").exists()) << c.module;
    }
}
