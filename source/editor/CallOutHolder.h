#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The content handed to a call-out when the call-out's real content belongs to the
    editor. The framework deletes a call-out (and this holder) one turn of the message
    loop after it is dismissed; content that points at the editor must not live that
    long, so the editor owns it and deletes it at once when it goes, leaving the holder
    empty. */
class CallOutHolder : public juce::Component
{
public:
    explicit CallOutHolder (juce::Component& contentToShow)
    {
        setSize (contentToShow.getWidth(), contentToShow.getHeight());
        addAndMakeVisible (contentToShow);
    }

    void resized() override
    {
        if (auto* c = getChildComponent (0))
            c->setBounds (getLocalBounds());
    }
};
