#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The content handed to a call-out when the call-out's real content belongs to the
    editor. The framework deletes a call-out (and this holder) one turn of the message
    loop after it is dismissed; content that points at the editor must not live that
    long, so the editor owns it and deletes it at once when it goes, leaving the holder
    empty.

    The holder takes its content's size whenever that changes: a call-out follows only
    the bounds of its direct content. When the holder goes (the call-out closed), it
    runs its closing action, which lets the owner release the content with it. */
class CallOutHolder : public juce::Component
{
public:
    explicit CallOutHolder (juce::Component& contentToShow, std::function<void()> whenClosed = {})
        : onClosed (std::move (whenClosed))
    {
        setSize (contentToShow.getWidth(), contentToShow.getHeight());
        addAndMakeVisible (contentToShow);
    }

    ~CallOutHolder() override
    {
        if (onClosed != nullptr)
            onClosed();
    }

    void resized() override
    {
        if (auto* c = getChildComponent (0))
            c->setBounds (getLocalBounds());
    }

    void childBoundsChanged (juce::Component* child) override
    {
        if (child != nullptr)
            setSize (child->getWidth(), child->getHeight());
    }

private:
    std::function<void()> onClosed;
};
