/*
 * Turns mouse drags into pixel steps for the owner. mouseDown stores the pointer's desktop
 * coordinate along the drag axis; mouseDrag reports the change since then through onDrag and moves
 * the reference on.
 */
#include "look/widgets/SplitterBar.h"

#include "look/Palette.h"

SplitterBar::SplitterBar (int orientationToUse)
    : orientation (orientationToUse)
{
    setMouseCursor (orientation == 1 ? juce::MouseCursor::LeftRightResizeCursor
                                     : juce::MouseCursor::UpDownResizeCursor);
    // Repaints when the mouse enters, leaves, presses or releases, which lets paint show or drop
    // the handle as isMouseOverOrDragging changes.
    setRepaintsOnMouseActivity (true);
}

SplitterBar::~SplitterBar() = default;

int SplitterBar::dragCoordinate (juce::Point<int> desktopPosition, int barOrientation) noexcept
{
    return barOrientation == 1 ? desktopPosition.x : desktopPosition.y;
}

int SplitterBar::pointerCoordinate (const juce::MouseEvent& e) const
{
    // The event's whole-pixel position carried up through every parent to the desktop.
    return dragCoordinate (e.getScreenPosition(), orientation);
}

void SplitterBar::mouseDown (const juce::MouseEvent& e)
{
    lastPos = pointerCoordinate (e);
}

void SplitterBar::mouseDrag (const juce::MouseEvent& e)
{
    const auto pos = pointerCoordinate (e);
    const auto delta = pos - lastPos;
    // Each step starts where the last ended: a press at 100 followed by drags to 104 and 103
    // reports 4, then -1.
    lastPos = pos;

    if (onDrag)
        onDrag (delta);
}

void SplitterBar::paint (juce::Graphics& g)
{
    if (isMouseOverOrDragging())
        drawHandle (g, getLocalBounds().toFloat(), orientation);
}

void SplitterBar::drawHandle (juce::Graphics& g, juce::Rectangle<float> bounds, int barOrientation)
{
    // The handle is 2 px thick and 30% of the bar's length, so 60 px on a 200 px bar.
    const auto handle = barOrientation == 1
                          ? juce::Rectangle<float> (2.0f, 0.3f * bounds.getHeight())
                          : juce::Rectangle<float> (0.3f * bounds.getWidth(), 2.0f);

    g.setColour (Palette::accent.withAlpha (0.35f));
    g.fillRoundedRectangle (handle.withCentre (bounds.getCentre()), 1.0f);
}
