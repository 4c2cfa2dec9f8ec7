#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** A control's picture together with the window's own picture under it, kept until the
    control repaints or the window's picture changes, so that the views repainting around
    it every frame do not paint it again. The picture is opaque, the control painted over
    the window's pixels exactly as it is painted in place, and drawn as a copy.

    Drawn at a pixel scale other than 1 the control is painted in place as usual. */
class ControlPicture : public juce::CachedComponentImage
{
public:
    /** compose (control) gives the control painted over the window's picture under it, as
        an opaque image of the control's size, or an invalid image when there is no such
        picture at 1:1; revision () changes whenever the window's picture does. */
    ControlPicture (juce::Component& control, std::function<juce::Image (juce::Component&)> compose,
                    std::function<int()> revision);

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

private:
    juce::Component& control;
    std::function<juce::Image (juce::Component&)> compose;
    std::function<int()> revision;
    juce::Image picture;
    juce::Rectangle<int> pictureBounds;
    int pictureRevision = -1;
    bool valid = false;
};
