/*
 * Keeps a ready list of dash rectangles and rebuilds it only when a call brings a different area,
 * range or scale; the returned reference shows whatever the latest call built.
 */
#include "views/spectrogram/SpectrogramDashes.h"

#include "views/spectrogram/SpectrogramAxis.h"
#include "views/spectrogram/SpectrogramFrequencies.h"

#include <algorithm>

const juce::RectangleList<float>& SpectrogramDashes::forArea (juce::Rectangle<float> a, float lo, float hi, int scale)
{
    if (a == madeFor && lo == madeLowHz && hi == madeHighHz && scale == madeScale)
        return dashes;

    madeFor = a;
    madeLowHz = lo;
    madeHighHz = hi;
    madeScale = scale;
    dashes.clear();
    for (float hz : spectrogramAxisFrequencies)
    {
        if (! spectrogramAxisFrequencyDrawn (hz, lo, hi))
            continue;
        const float y = spectrogramAxisY (a, hz, scale, lo, hi);
        // The last dash is cut at the right edge: 1 px wide if only 1 px is left.
        for (float x = a.getX(); x < a.getRight(); x += 6.0f)
            dashes.addWithoutMerging ({ x, y - 0.5f, std::min (2.0f, a.getRight() - x), 1.0f });
    }
    return dashes;
}
