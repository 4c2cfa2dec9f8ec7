// Writes the seed corpus of the state fuzzer: real saved states of a fresh processor,
// of one with every value moved, of an older schema and a few damaged ones.
// Usage: KaveloStateSeeds <folder>

#include "engine/KaveloAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>

namespace
{
    // Wraps the XML in JUCE's binary state format, the one getXmlFromBinary reads back in xmlOf.
    juce::MemoryBlock blobOf (const juce::XmlElement& xml)
    {
        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (xml, blob);
        return blob;
    }

    // Takes the state through the processor's own save path, so edits start from a real saved
    // tree. The result is null if the blob does not parse, and callers dereference it unchecked.
    std::unique_ptr<juce::XmlElement> xmlOf (KaveloAudioProcessor& p)
    {
        juce::MemoryBlock blob;
        p.getStateInformation (blob);
        return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    }

    void setAttribute (juce::XmlElement& state, const char* id, const juce::String& value)
    {
        // An id with no matching child leaves the state unchanged.
        if (auto* child = state.getChildByAttribute ("id", id))
            child->setAttribute ("value", value);
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
        return 2;

    // Declared before the processors so that it is destroyed after them.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_VST3;
    // The wrapper type has to be set before a processor is constructed, as the fuzz target also
    // does.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    // An existing folder counts as success, so the seeds can be written again over old ones.
    if (! folder.createDirectory())
        return 1;

    auto write = [&] (const char* name, const juce::MemoryBlock& blob)
    {
        return folder.getChildFile (name).replaceWithData (blob.getData(), blob.getSize());
    };

    KaveloAudioProcessor fresh;
    bool ok = write ("fresh.state", blobOf (*xmlOf (fresh)));

    KaveloAudioProcessor changed;
    float normalised = 0.1f;
    for (auto* ap : changed.getParameters())
    {
        ap->setValueNotifyingHost (normalised);
        // Steps through 0.1, 0.47, 0.84, 0.21 and so on, wrapping below 1 so that neighbouring
        // parameters get different values within the normalised range.
        normalised = std::fmod (normalised + 0.37f, 1.0f);
    }
    changed.uiW = 2222;
    changed.uiH = 1111;
    changed.uiMeterW = 400;
    changed.uiFracSpec = 0.7f;
    changed.uiFracScope = 0.3f;
    changed.uiFracSg = 0.4f;
    changed.uiCompact = 1;
    changed.parameters.state.setProperty ("presetName", "Mastering", nullptr);
    changed.parameters.state.setProperty ("flatColour", (int) 0xFF112233, nullptr);
    changed.parameters.state.setProperty ("sysAudio", false, nullptr);
    // The write stands before && ok, so an earlier failure does not skip this seed but still
    // reaches the exit code.
    ok = write ("changed.state", blobOf (*xmlOf (changed))) && ok;

    auto old = xmlOf (fresh);
    // Without this attribute the state carries no schema number; the other values remain those of
    // the fresh processor.
    old->removeAttribute ("stateSchema");
    setAttribute (*old, "theme", "2.5");
    ok = write ("schema1.state", blobOf (*old)) && ok;

    // Starts from the changed state, so the entries left intact still differ from the defaults.
    // The damage covers the root tag, non-finite and huge numbers, and an absent parameter.
    auto damaged = xmlOf (changed);
    damaged->setTagName ("params");
    setAttribute (*damaged, "inputGain", "nan");
    setAttribute (*damaged, "tilt", "inf");
    damaged->setAttribute ("uiW", "1e30");
    damaged->setAttribute ("uiH", "-inf");
    // Passing true deletes the child as well as detaching it.
    damaged->removeChildElement (damaged->getChildByAttribute ("id", "focus"), true);
    ok = write ("damaged.state", blobOf (*damaged)) && ok;

    return ok ? 0 : 1;
}
