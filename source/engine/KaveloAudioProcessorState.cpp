/*
 * Saves and restores the processor's state as a value tree turned into JUCE's binary XML. Saving
 * adds the window layout to a copy of the parameter tree. Restoring runs the other way: decode,
 * check the root type, migrate older schemas, fill in unusable values, and only then replace the
 * live tree. The system-audio switch and the layout values are read from the live tree afterwards,
 * so they have to follow the replacement.
 */
#include "KaveloAudioProcessor.h"

#include "LayoutValues.h"
#include "StateSchema.h"

#include <cmath>

namespace
{
    /** Makes every parameter of the restored tree finite and present: a value that is
        missing or not a finite number takes the parameter's default. */
    void sanitiseParameterValues (juce::ValueTree& state, juce::AudioProcessor& processor)
    {
        for (auto* p : processor.getParameters())
        {
            // Only ranged parameters carry the id and the conversion to plain units needed below.
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            if (ranged == nullptr)
                continue;

            const auto& id = ranged->paramID;
            // getDefaultValue gives a 0..1 position while the tree stores plain units, so a
            // default of 3000 ms must be converted back before it is written.
            const double def = (double) ranged->convertFrom0to1 (ranged->getDefaultValue());

            auto child = state.getChildWithProperty ("id", id);
            if (! child.isValid())
            {
                child = juce::ValueTree ("PARAM");
                child.setProperty ("id", id, nullptr);
                state.appendChild (child, nullptr);
            }

            const auto value = child.getProperty ("value");
            // A void value converts to 0, which is finite, so it needs its own test. Finite values
            // outside the range pass unchanged.
            if (value.isVoid() || ! std::isfinite ((double) value))
                child.setProperty ("value", def, nullptr);
        }
    }
}

void KaveloAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // copyState takes the tree's own lock.
    auto copy = parameters.copyState();

    LayoutValues layout;
    layout.uiW = uiW.load();
    layout.uiH = uiH.load();
    layout.uiMeterW = uiMeterW.load();
    layout.uiFracSpec = uiFracSpec.load();
    layout.uiFracScope = uiFracScope.load();
    layout.uiFracSg = uiFracSg.load();
    layout.uiCompact = uiCompact.load();
    // The layout goes into the copy, so saving leaves the live tree as it was.
    layout.writeTo (copy);

    if (auto xml = copy.createXml())
        copyXmlToBinary (*xml, destData);
}

void KaveloAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr)
        return;

    if (! xml->getTagName().equalsIgnoreCase (parameters.state.getType().toString()))
        return;

    auto restored = juce::ValueTree::fromXml (*xml);
    if (! restored.isValid())
        return;

    migrateState (restored);
    // Follows the migration on purpose: a missing theme filled in first with its default index 4
    // would be taken for an old index and remapped to 3.
    sanitiseParameterValues (restored, *this);

    // replaceState takes the tree's own lock.
    parameters.replaceState (restored);

    if (wrapperType == wrapperType_Standalone)
        setSystemAudioMode ((bool) parameters.state.getProperty ("sysAudio", true));

    applyLayoutFromState (parameters.state);
}

void KaveloAudioProcessor::applyLayoutFromState (const juce::ValueTree& state)
{
    const auto v = LayoutValues::fromState (state);
    uiW.store (v.uiW);
    uiH.store (v.uiH);
    uiMeterW.store (v.uiMeterW);
    uiFracSpec.store (v.uiFracSpec);
    uiFracScope.store (v.uiFracScope);
    uiFracSg.store (v.uiFracSg);
    uiCompact.store (v.uiCompact);
}
