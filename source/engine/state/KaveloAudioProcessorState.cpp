#include "engine/KaveloAudioProcessor.h"

#include "engine/state/LayoutValues.h"
#include "engine/state/StateScreening.h"
#include "engine/state/StateValue.h"

namespace
{
    /** The XML text of a wrapped state exactly as the framework's getXmlFromBinary
        hands it to its parser (magic "VC2!", a count above 0, at most the count's bytes
        as UTF-8); empty when the wrapper is not right. */
    juce::String wrappedText (const void* data, int sizeInBytes)
    {
        constexpr juce::uint32 magic = 0x21324356;   // "VC2!" read as a little-endian int

        if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
            return {};

        const auto count = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
        if (count <= 0)
            return {};

        return juce::String::fromUTF8 (static_cast<const char*> (data) + 8, juce::jmin (sizeInBytes - 8, count));
    }
}

void KaveloAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto copy = copyParameterState();

    getLayout().writeTo (copy);

    if (auto xml = copy.createXml())
        copyXmlToBinary (*xml, destData);
}

void KaveloAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The same text the framework's getXmlFromBinary would parse.
    auto restored = StateScreening::restoredTree (wrappedText (data, sizeInBytes), parameters);
    if (! restored.isValid())
        return;

    // Read while the tree is still this thread's own: once it is the live state, the
    // message thread may write its properties.
    const auto layout = LayoutValues::fromState (restored);

    replaceParameterState (restored);

    if (wrapperType == wrapperType_Standalone)
        setSystemAudioMode (readStateFlag (getStateProperty ("sysAudio"), true));

    setLayout (layout);
}

juce::ValueTree KaveloAudioProcessor::copyParameterState()
{
    const juce::ScopedLock lock (stateLock);
    return parameters.copyState();   // takes the tree's own lock too
}

void KaveloAudioProcessor::replaceParameterState (const juce::ValueTree& newState)
{
    const juce::ScopedLock lock (stateLock);
    parameters.replaceState (newState);   // takes the tree's own lock too
}

void KaveloAudioProcessor::setStateProperty (const juce::Identifier& key, const juce::var& value)
{
    const juce::ScopedLock lock (stateLock);
    if (value.isVoid())
        parameters.state.removeProperty (key, nullptr);
    else
        parameters.state.setProperty (key, value, nullptr);
}

juce::var KaveloAudioProcessor::getStateProperty (const juce::Identifier& key, const juce::var& defaultValue) const
{
    const juce::ScopedLock lock (stateLock);
    return parameters.state.getProperty (key, defaultValue);
}

LayoutValues KaveloAudioProcessor::getLayout() const noexcept
{
    LayoutValues v;
    v.uiW = uiW.load();
    v.uiH = uiH.load();
    v.uiMeterW = uiMeterW.load();
    v.uiFracSpec = uiFracSpec.load();
    v.uiFracScope = uiFracScope.load();
    v.uiFracSg = uiFracSg.load();
    v.uiCompact = uiCompact.load();
    return v;
}

void KaveloAudioProcessor::setLayout (const LayoutValues& v) noexcept
{
    uiW.store (v.uiW);
    uiH.store (v.uiH);
    uiMeterW.store (v.uiMeterW);
    uiFracSpec.store (v.uiFracSpec);
    uiFracScope.store (v.uiFracScope);
    uiFracSg.store (v.uiFracSg);
    uiCompact.store (v.uiCompact);
}
