#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A thin bar between two panels that the user drags to resize them. Reports each
    drag step through onDrag as the pixels moved since the previous mouse event.

    Positions are measured on the desktop, not in the bar's own or its parent's
    coordinates: the owner usually moves the bar (and may move its parent) in
    response to a drag, and that must not feed back into the next step.

    Orientation 1 is a vertical bar dragged along x (panels side by side); any
    other value a horizontal bar dragged along y. The bar shows a small accent
    handle only while the mouse is over it or dragging it. */
class SplitterBar : public juce::Component
{
public:
    explicit SplitterBar (int orientation);
    ~SplitterBar() override;

    std::function<void (int)> onDrag;   // pixels moved since the previous mouse event

    int getOrientation() const noexcept { return orientation; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** The coordinate along the drag axis of a desktop position. */
    static int dragCoordinate (juce::Point<int> desktopPosition, int barOrientation) noexcept;

    /** The handle that a hovered or dragged bar shows, centred in its bounds. */
    static void drawHandle (juce::Graphics& g, juce::Rectangle<float> bounds, int barOrientation);

private:
    int pointerCoordinate (const juce::MouseEvent&) const;

    int orientation;
    int lastPos = 0;   // the pointer coordinate at the previous mouse event

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SplitterBar)
};
