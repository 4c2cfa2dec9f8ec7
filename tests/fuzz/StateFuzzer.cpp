// libFuzzer target: arbitrary bytes as a saved state of one processor (plug-in wrapper).
//
// Each input starts from the values of a fresh processor, is restored, and must leave
// every parameter finite and inside its range and every layout value inside its
// accepted range; the flat colour and the preset name that the editor reads from it
// must be read without fault (the name never blank). The state saved after it must
// restore to the same values. Crashes and sanitizer reports end the run by themselves.

#include "engine/KaveloAudioProcessor.h"
#include "engine/state/StateValue.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace
{
    KaveloAudioProcessor* processor = nullptr;
    juce::ValueTree freshTree;

    struct Snapshot
    {
        std::vector<float> parameters;
        LayoutValues layout;
        std::optional<juce::uint32> flatColour;
        juce::String presetName;

        /** What differs from another snapshot, empty when nothing does. */
        juce::String differenceTo (const Snapshot& o) const
        {
            juce::String d;
            for (size_t i = 0; i < parameters.size(); ++i)
                if (parameters[i] != o.parameters[i])
                    d << "parameter " << (int) i << ": " << parameters[i] << " / " << o.parameters[i] << "; ";
            if (layout != o.layout)
                d << "layout values; ";
            if (flatColour != o.flatColour)
                d << "flat colour; ";
            if (presetName != o.presetName)
                d << "preset name: " << presetName << " / " << o.presetName;
            return d;
        }
    };

    [[noreturn]] void fail (const char* what, const juce::String& detail = {})
    {
        std::fprintf (stderr, "StateFuzzer: %s %s\n", what, detail.toRawUTF8());
        std::fflush (stderr);
        __builtin_trap();
    }

    Snapshot snapshot (KaveloAudioProcessor& p)
    {
        Snapshot s;
        for (auto* ap : p.getParameters())
        {
            auto* r = dynamic_cast<juce::RangedAudioParameter*> (ap);
            const float raw = p.getParameterValue (r->paramID);
            const auto& range = r->getNormalisableRange();
            if (! std::isfinite (raw) || raw < range.start || raw > range.end)
                fail ("parameter out of range:", r->paramID + " = " + juce::String (raw));
            s.parameters.push_back (raw);
        }

        s.layout = p.getLayout();
        const auto& l = s.layout;

        using L = LayoutValues;
        const bool inRange = l.uiW >= L::minW && l.uiW <= L::maxW && l.uiH >= L::minH && l.uiH <= L::maxH
                             && l.uiMeterW >= L::minMeterW && l.uiMeterW <= L::maxMeterW
                             && (l.uiCompact == 0 || l.uiCompact == 1)
                             && l.uiFracSpec >= L::minFracSpec && l.uiFracSpec <= L::maxFracSpec
                             && l.uiFracScope >= L::minFracScope && l.uiFracScope <= L::maxFracScope
                             && l.uiFracSg >= L::minFracSg && l.uiFracSg <= L::maxFracSg;
        if (! inRange)
            fail ("layout value out of range");

        // What the editor reads when it opens on this state.
        const auto& state = p.parameters.state;
        s.flatColour = readStateArgb (state.getProperty ("flatColour"));
        s.presetName = readStateText (state.getProperty ("presetName"), "Default");
        if (s.presetName.trim().isEmpty())
            fail ("blank preset name");

        return s;
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_VST3;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);

    // The framework (message manager) and the processor live for the whole run and are
    // never shut down: the process ends inside libFuzzer.
    juce::initialiseJuce_GUI();
    processor = new KaveloAudioProcessor();
    freshTree = processor->parameters.copyState();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    // Every input starts from a fresh processor's values.
    auto& p = *processor;
    p.parameters.replaceState (freshTree.createCopy());
    p.setLayout (LayoutValues());

    p.setStateInformation (data, (int) size);
    const auto restored = snapshot (p);

    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    if (saved.getSize() < 9 || std::memcmp (saved.getData(), "VC2!", 4) != 0)
        fail ("the saved state has no wrapper");

    p.setStateInformation (saved.getData(), (int) saved.getSize());
    const auto difference = restored.differenceTo (snapshot (p));
    if (difference.isNotEmpty())
        fail ("the saved state restores to other values:", difference);

    return 0;
}
