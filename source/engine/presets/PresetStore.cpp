/*
 * Moves complete setups between the processor's live state, the factory table and preset files.
 * Parameters and the current name live in the processor's state tree, while the four layout values
 * live in separate atomics on the processor. Saving therefore has to copy the layout into the tree
 * before writing it, and loading has to read it back out after the tree is replaced. Both
 * directions go through PresetFiles for the file itself, and loading passes the text through
 * StateScreening before anything live is touched.
 */
#include "engine/presets/PresetStore.h"

#include "engine/KaveloAudioProcessor.h"
#include "engine/presets/FactoryPresets.h"
#include "engine/presets/PresetFiles.h"
#include "engine/state/StateScreening.h"
#include "engine/state/StateValue.h"

#include <cmath>

namespace
{
    const juce::Identifier presetNameKey ("presetName");
    const juce::Identifier sysAudioKey ("sysAudio");
    // The same property names that LayoutValues uses for these four values, so a preset file and a
    // saved state agree on them.
    const juce::Identifier fracSpecKey ("uiFracSpec"), fracScopeKey ("uiFracScope"), fracSgKey ("uiFracSg"),
        meterWidthKey ("uiMeterW");

    /** A fraction within lo..hi, or the current value when it is not finite. */
    float limitFraction (float value, float lo, float hi, float current)
    {
        // The finite test comes first because a NaN fails every comparison and would pass through
        // jlimit unchanged.
        return std::isfinite (value) ? juce::jlimit (lo, hi, value) : current;
    }
}

PresetStore::PresetStore (KaveloAudioProcessor& p, const juce::File& folder)
    : processor (p),
      parameters (p.parameters),
      presetsFolder (folder == juce::File() ? PresetFiles::folderForThisModule() : folder)
{
    // Needed for a folder given by the caller; folderForThisModule has already tried to create its
    // own. Failure is ignored here and shows up later as an empty list or a failed write.
    presetsFolder.createDirectory();
}

juce::StringArray PresetStore::getFactoryPresetNames() const
{
    juce::StringArray names;
    for (const auto& preset : FactoryPresets::all())
        names.add (preset.name);
    return names;
}

juce::StringArray PresetStore::getUserPresetNames() const
{
    return PresetFiles::listNames (presetsFolder);
}

bool PresetStore::hasUserPreset (const juce::String& name) const
{
    return PresetFiles::findPresetFile (presetsFolder, name) != juce::File();
}

void PresetStore::setParameterValue (juce::RangedAudioParameter& parameter, float plainValue)
{
    // Snapped to the parameter's step and clamped, then normalised.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
}

void PresetStore::applyFactoryPreset (const juce::String& name)
{
    auto* theme = parameters.getParameter ("theme");
    auto* staticColour = parameters.getParameter ("staticColor");

    // Defaults go in first so that nothing from the previous setup survives in a parameter the
    // preset does not mention. The two colour parameters are recognised by pointer and left alone.
    for (auto* p : processor.getParameters())
        if (p != theme && p != staticColour)
            p->setValueNotifyingHost (p->getDefaultValue());

    auto storeLayout = [this] (const FactoryPreset& preset)
    {
        processor.uiFracSpec.exchange (preset.uiFracSpec);
        processor.uiFracScope.exchange (preset.uiFracScope);
        processor.uiFracSg.exchange (preset.uiFracSg);
        processor.uiMeterW.exchange (preset.uiMeterW);
    };

    // Stored before the lookup, so a name that is not in the table still ends with the "Default"
    // layout.
    storeLayout (FactoryPresets::resetLayout());

    if (const auto* preset = FactoryPresets::find (name))
    {
        for (const auto& setting : preset->settings)
            if (auto* p = parameters.getParameter (setting.id))
                setParameterValue (*p, setting.value);

        storeLayout (*preset);
    }

    setCurrentPresetName (name);
}

void PresetStore::saveUserPreset (const juce::String& name)
{
    // The legal form is used for both the file and the current name, so the name shown is the one
    // that the listing will return.
    const auto legalName = juce::File::createLegalFileName (name.trim());
    if (legalName.isEmpty())
        return;

    // Set before the state is copied, so that the file carries its own name in "presetName". A
    // failed write below replaces it with "Default".
    setCurrentPresetName (legalName);

    // The layout is added to the copy only; the live tree does not receive these properties here.
    auto copy = processor.copyParameterState();
    writeLayoutToState (copy);

    auto xml = copy.createXml();
    if (xml == nullptr)
        return;

    // The framework's default text format: UTF-8 declaration, CR LF, lines wrapped at 60.
    if (! PresetFiles::writeFile (presetsFolder, legalName + ".xml", xml->toString()))
        setCurrentPresetName ("Default");
}

bool PresetStore::loadUserPreset (const juce::String& name)
{
    const auto file = PresetFiles::findPresetFile (presetsFolder, name);
    if (file == juce::File())
        return false;

    juce::MemoryBlock bytes;
    if (! file.loadFileAsData (bytes))
        return false;

    // Screened into a separate tree first: an invalid result returns before any live value has
    // changed.
    auto tree = StateScreening::restoredTree (juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()),
                                                                       (int) bytes.getSize()),
                                              parameters);
    if (! tree.isValid())
        return false;

    // This and the two colour values must be read before replaceParameterState, which overwrites
    // them with those of the file.
    const auto liveSysAudio = processor.getStateProperty (sysAudioKey);
    auto* theme = parameters.getParameter ("theme");
    auto* staticColour = parameters.getParameter ("staticColor");
    const float themeValue = theme != nullptr ? processor.getParameterValue ("theme") : 0.0f;
    const float staticColourValue = staticColour != nullptr ? processor.getParameterValue ("staticColor") : 0.0f;

    processor.replaceParameterState (tree);

    // Put back through the parameter itself, so the host is notified of the value as well.
    if (theme != nullptr)
        setParameterValue (*theme, themeValue);
    if (staticColour != nullptr)
        setParameterValue (*staticColour, staticColourValue);

    // System-audio mode itself is not switched; the live flag stays what the mode is.
    if (! liveSysAudio.isVoid())
        processor.setStateProperty (sysAudioKey, liveSysAudio);

    // The tree is the live state now.
    readLayoutFromState (tree);
    // Overrides the "presetName" stored in the file, so a preset file that was renamed on disk
    // appears under its new name.
    setCurrentPresetName (name);
    return true;
}

juce::String PresetStore::getCurrentPresetName() const
{
    // A blank or non-text name shows "Default", as an absent one does.
    return readStateText (processor.getStateProperty (presetNameKey), "Default");
}

void PresetStore::setCurrentPresetName (const juce::String& name)
{
    processor.setStateProperty (presetNameKey, name);
}

// Each fraction is checked separately: with fracSpec 0.9, fracScope NaN and fracSg 0.1, the first
// becomes 0.8, the second keeps its current value and the third becomes 0.2.
void PresetStore::setLayout (float fracSpec, float fracScope, float fracSg, int meterWidth)
{
    processor.uiFracSpec.exchange (limitFraction (fracSpec, 0.25f, 0.8f, processor.uiFracSpec.load()));
    processor.uiFracScope.exchange (limitFraction (fracScope, 0.2f, 0.8f, processor.uiFracScope.load()));
    processor.uiFracSg.exchange (limitFraction (fracSg, 0.2f, 0.8f, processor.uiFracSg.load()));
    processor.uiMeterW.exchange (juce::jlimit (150, 480, meterWidth));
}

void PresetStore::writeLayoutToState (juce::ValueTree& tree) const
{
    tree.setProperty (fracSpecKey, (double) processor.uiFracSpec.load(), nullptr);
    tree.setProperty (fracScopeKey, (double) processor.uiFracScope.load(), nullptr);
    tree.setProperty (fracSgKey, (double) processor.uiFracSg.load(), nullptr);
    tree.setProperty (meterWidthKey, processor.uiMeterW.load(), nullptr);
}

// Unlike LayoutValues::fromState, a missing property here falls back to the current value and not
// to the default, so a preset without layout properties leaves the panels where they are. A stored
// width of 1000000 is first cut to 100000, then to 480 by setLayout.
void PresetStore::readLayoutFromState (const juce::ValueTree& tree)
{
    auto read = [&tree] (const juce::Identifier& key, double current)
    {
        return readStateNumber (tree.getProperty (key)).value_or (current);
    };

    // Clamped as a number first, so that a huge width cannot overflow the int.
    const double meterWidth = std::trunc (juce::jlimit (0.0, 100000.0, read (meterWidthKey, processor.uiMeterW.load())));
    const double fracSg = read (fracSgKey, processor.uiFracSg.load());
    const double fracScope = read (fracScopeKey, processor.uiFracScope.load());
    const double fracSpec = read (fracSpecKey, processor.uiFracSpec.load());

    setLayout ((float) fracSpec, (float) fracScope, (float) fracSg, (int) meterWidth);
}
