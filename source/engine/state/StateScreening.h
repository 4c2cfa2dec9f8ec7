#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The checks every state text passes before it becomes the live state: a host's saved
    state and a user preset file alike. The framework's XML parser and the parameter tree
    trust their input; these refuse what they would mishandle and make every parameter
    value a number in range. */
namespace StateScreening
{
    /** True for a text that looks like one the state writer produces: valid UTF-8, ending
        with '>', no "<!" (document types, comments, CDATA) and no "<?" beyond one leading
        XML declaration. */
    bool isStateLikeText (const juce::String& text);

    /** True when the root or one of its children carries an attribute twice. */
    bool hasRepeatedAttributes (const juce::XmlElement& root);

    /** Makes every parameter value of a tree that is about to replace the live state a
        number in range: missing, unreadable or non-finite values take the parameter's
        default, others are clamped; a parameter without any child gets one with its
        default. */
    void sanitiseParameterValues (juce::ValueTree& state, juce::AudioProcessorValueTreeState& parameters);

    /** The tree for a state's XML text, ready to replace the live state: screened,
        parsed, its root "PARAMS" in any letter case (renamed "PARAMS"), no repeated
        attributes, migrated to the current schema and its parameter values sanitised.
        An invalid tree when the text is refused. */
    juce::ValueTree restoredTree (const juce::String& text, juce::AudioProcessorValueTreeState& parameters);
}
