/*
 * Paints a control from a kept picture and composes that picture anew, inside paint, only when it
 * is no longer current. Invalidating merely clears a flag, so several repaints between two paints
 * cost one composition.
 */
#include "editor/ControlPicture.h"

#include "views/shared/OpaqueImageCopy.h"

ControlPicture::ControlPicture (juce::Component& c, std::function<juce::Image (juce::Component&)> composeControl,
                                std::function<int()> revisionOfWindow)
    : control (c), compose (std::move (composeControl)), revision (std::move (revisionOfWindow))
{
}

void ControlPicture::paint (juce::Graphics& g)
{
    const auto bounds = control.getBounds();
    if (g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f || bounds.isEmpty())
    {
        control.paintEntireComponent (g, false);
        return;
    }

    if (! valid || bounds != pictureBounds || revision() != pictureRevision)
    {
        picture = compose (control);
        pictureBounds = bounds;
        pictureRevision = revision();
        // A failed composition leaves this false, so the next paint tries again.
        valid = picture.isValid();
    }

    if (valid)
        drawOpaqueImageAt (g, picture, 0, 0);
    else
        control.paintEntireComponent (g, false);
}

bool ControlPicture::invalidateAll()
{
    valid = false;
    // Returning true lets the component's repaint carry on to its parent.
    return true;
}

bool ControlPicture::invalidate (const juce::Rectangle<int>&)
{
    valid = false;
    return true;
}

void ControlPicture::releaseResources()
{
    picture = {};
    valid = false;
}
