/*
 * Cuts slices off one shrinking free area, so the order of the cuts is the order on screen. Each
 * cut is clamped to the width left, so a narrow strip yields zero-width slices rather than
 * negative ones. The gear and mini buttons keep fixed sizes, centred in their column.
 */
#include "editor/layout/CompactLayout.h"

#include <cmath>

namespace
{
    struct Free
    {
        int x, y, w, h;

        juce::Rectangle<int> takeLeft (int n)
        {
            n = std::max (0, std::min (n, w));
            juce::Rectangle<int> r (x, y, n, h);
            x += n;
            w -= n;
            return r;
        }

        juce::Rectangle<int> takeRight (int n)
        {
            n = std::max (0, std::min (n, w));
            w -= n;
            return { x + w, y, n, h };
        }
    };

    int roundHalfEvenNonNegative (float v)
    {
        const float r = std::nearbyint (v);   // the default rounding mode: ties to even
        return r < 0 ? 0 : (int) r;
    }
}

CompactLayout CompactLayout::compute (int W, int H)
{
    CompactLayout L;
    Free f { 4, 3, std::max (0, W - 8), std::max (0, H - 6) };
    const int h = f.h;

    L.grip = f.takeLeft (10);

    const R column = f.takeRight (44);
    const int t = std::min (h, 26);
    L.gear = { column.getX() + (column.getWidth() - 24) / 2, 3 + (t - 24) / 2, 24, 24 };
    const int g = std::min (h - t, 6);
    // At strip height 54, h is 48: t 26 and g 6 leave 16 px for a 20 px button, which moves up 2
    // to y 33.
    L.mini = { column.getX() + (column.getWidth() - 42) / 2, 3 + t + g + (std::min (h - t - g, 20) - 20) / 2, 42, 20 };

    f.takeRight (4);
    L.meter = f.takeRight (272);
    f.takeRight (4);
    L.gonio = f.takeRight (h);
    f.takeRight (4);

    const int r = f.w;
    // With r 508 the split is 200, 150 and, after two 4 px gaps, 150 for the scope.
    const int s = roundHalfEvenNonNegative ((float) (r - 8) * 0.4f);
    const int q = roundHalfEvenNonNegative ((float) (r - 8) * 0.3f);
    L.spectrum = f.takeLeft (s);
    f.takeLeft (4);
    L.spectrogram = f.takeLeft (q);
    f.takeLeft (4);
    L.scope = f.takeLeft (f.w);
    return L;
}
