#include "views/spectrum/StrokedCurve.h"

void StrokedCurve::stroke (juce::Graphics& g, const juce::Path& curve, const juce::PathStrokeType& type)
{
    // Graphics::strokePath strokes at the context's scale as its accuracy, with no transform.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (! valid || ! (type == madeWith) || scale != madeAtScale)
    {
        type.createStrokedPath (outline, curve, {}, scale);
        madeWith = type;
        madeAtScale = scale;
        valid = true;
        ++outlinesMade;
    }
    g.fillPath (outline);
}
