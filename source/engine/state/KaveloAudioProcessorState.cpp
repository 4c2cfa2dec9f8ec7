#include "engine/KaveloAudioProcessor.h"

#include "engine/state/LayoutValues.h"
#include "engine/state/StateSchema.h"
#include "engine/state/StateValue.h"

#include <set>
#include <string_view>
#include <vector>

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

    /** Refuses texts that the state writer never produces and that the framework's parser
        mishandles: it reads past the end of a text that is not valid UTF-8 (its character
        stepping and its searching disagree on broken sequences), it accepts a text cut
        short inside the root's opening tag as a complete root (a complete text ends with
        '>'), and it loops for ever on a processing instruction followed by text inside
        an element. Document types, comments and CDATA (all "<!") are refused too: a
        state has none, and the parser's entity expansion from a document type is the
        least trustworthy part of it. So a state is valid UTF-8 with no "<!" at all and
        no "<?" beyond one leading XML declaration. */
    bool isStateLikeText (const juce::String& text)
    {
        const char* begin = text.toRawUTF8();
        const char* end = begin + text.getNumBytesAsUTF8();
        if (! juce::CharPointer_UTF8::isValidString (begin, (int) (end - begin)))
            return false;

        auto isSpace = [] (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        while (begin < end && isSpace (*begin))
            ++begin;
        while (end > begin && isSpace (end[-1]))
            --end;

        const std::string_view t (begin, (size_t) (end - begin));
        if (t.empty() || t.back() != '>' || t.find ("<!") != std::string_view::npos)
            return false;

        size_t bodyStart = 0;
        if (t.compare (0, 2, "<?") == 0)
        {
            bodyStart = t.find ("?>");
            if (bodyStart == std::string_view::npos)
                return false;
            bodyStart += 2;
        }

        return t.find ("<?", bodyStart) == std::string_view::npos;
    }

    /** XML forbids an attribute twice on one element, but the framework's parser keeps
        both: the tree then reads the first while its XML writer keeps the last, so the
        state saved after such a restore would not match what was restored. Refused. */
    bool hasRepeatedAttributes (const juce::XmlElement& root)
    {
        auto repeats = [] (const juce::XmlElement& e)
        {
            std::set<juce::String> names;
            for (int i = 0; i < e.getNumAttributes(); ++i)
                if (! names.insert (e.getAttributeName (i)).second)
                    return true;
            return false;
        };

        if (repeats (root))
            return true;

        for (auto* child : root.getChildIterator())
            if (repeats (*child))
                return true;

        return false;
    }

    double defaultOf (const juce::RangedAudioParameter& p)
    {
        return (double) p.convertFrom0to1 (p.getDefaultValue());
    }

    /** Makes every parameter value of the restored tree a number in range.

        The parameter tree applies every child whose "id" names a parameter (of any
        type, the last one winning), reading its "value" with the framework's own
        number parser. So each such value is replaced here by a checked number: one
        that is missing, not a number or not finite takes the parameter's default,
        the others are clamped into the parameter's range (as the tree would do).
        A parameter without any child gets one holding its default. */
    void sanitiseParameterValues (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters)
    {
        static const juce::Identifier idKey ("id"), valueKey ("value");
        const auto& all = parameters.processor.getParameters();
        std::vector<bool> present ((size_t) all.size(), false);

        for (auto child : state)
        {
            auto* p = parameters.getParameter (child.getProperty (idKey).toString());
            if (p == nullptr)
                continue;

            if (juce::isPositiveAndBelow (p->getParameterIndex(), all.size()))
                present[(size_t) p->getParameterIndex()] = true;

            const auto& range = p->getNormalisableRange();
            const auto number = readStateNumber (child.getProperty (valueKey));
            const double value = number ? juce::jlimit ((double) range.start, (double) range.end, *number)
                                        : defaultOf (*p);
            child.setProperty (valueKey, value, nullptr);
        }

        for (int i = 0; i < all.size(); ++i)
        {
            auto* p = dynamic_cast<juce::RangedAudioParameter*> (all[i]);
            if (p == nullptr || present[(size_t) i])
                continue;

            juce::ValueTree child ("PARAM");
            child.setProperty (idKey, p->paramID, nullptr);
            child.setProperty (valueKey, defaultOf (*p), nullptr);
            state.appendChild (child, nullptr);
        }
    }
}

void KaveloAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // copyState takes the tree's own lock.
    auto copy = parameters.copyState();

    getLayout().writeTo (copy);

    if (auto xml = copy.createXml())
        copyXmlToBinary (*xml, destData);
}

void KaveloAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (! isStateLikeText (wrappedText (data, sizeInBytes)))
        return;

    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr)
        return;

    if (! xml->getTagName().equalsIgnoreCase (parameters.state.getType().toString()) || hasRepeatedAttributes (*xml))
        return;

    // Any letter case is accepted; the live tree keeps its own type, so that later saves write "PARAMS".
    xml->setTagName (parameters.state.getType().toString());

    auto restored = juce::ValueTree::fromXml (*xml);
    if (! restored.isValid())
        return;

    migrateState (restored);
    sanitiseParameterValues (restored, parameters);

    // replaceState takes the tree's own lock.
    parameters.replaceState (restored);

    if (wrapperType == wrapperType_Standalone)
        setSystemAudioMode (readStateFlag (parameters.state.getProperty ("sysAudio"), true));

    applyLayoutFromState (parameters.state);
}

void KaveloAudioProcessor::applyLayoutFromState (const juce::ValueTree& state)
{
    setLayout (LayoutValues::fromState (state));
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
