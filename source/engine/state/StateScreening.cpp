#include "engine/state/StateScreening.h"

#include "engine/state/StateSchema.h"
#include "engine/state/StateValue.h"

#include <set>
#include <string_view>
#include <vector>

namespace StateScreening
{
    /*  The framework's parser reads past the end of a text that is not valid UTF-8 (its
        character stepping and its searching disagree on broken sequences), it accepts a
        text cut short inside the root's opening tag as a complete root (a complete text
        ends with '>'), and it loops for ever on a processing instruction followed by text
        inside an element. Document types, comments and CDATA (all "<!") are refused too:
        a state has none, and the parser's entity expansion from a document type is the
        least trustworthy part of it. */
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

    /*  XML forbids an attribute twice on one element, but the framework's parser keeps
        both: the tree then reads the first while its XML writer keeps the last, so the
        state saved after such a restore would not match what was restored. */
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

    namespace
    {
        double defaultOf (const juce::RangedAudioParameter& p)
        {
            return (double) p.convertFrom0to1 (p.getDefaultValue());
        }
    }

    /*  The parameter tree applies every child whose "id" names a parameter (of any type,
        the last one winning), reading its "value" with the framework's own number parser.
        So each such value is replaced here by a checked number. */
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

    juce::ValueTree restoredTree (const juce::String& text, juce::AudioProcessorValueTreeState& parameters)
    {
        if (! isStateLikeText (text))
            return {};

        auto xml = juce::parseXML (text);
        if (xml == nullptr)
            return {};

        const auto type = parameters.state.getType().toString();
        if (! xml->getTagName().equalsIgnoreCase (type) || hasRepeatedAttributes (*xml))
            return {};

        // Any letter case is accepted; the live tree keeps its own type, so that later saves write "PARAMS".
        xml->setTagName (type);

        auto tree = juce::ValueTree::fromXml (*xml);
        if (! tree.isValid())
            return {};

        migrateState (tree);
        sanitiseParameterValues (tree, parameters);
        return tree;
    }
}
