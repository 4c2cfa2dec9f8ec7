/*
 * Joins the finite points with straight lines and fills one rectangle per column, so a single
 * point draws nothing.
 */
#include "views/reference/ColumnStroke.h"

#include <cmath>

void fillColumnStroke (juce::Graphics& g, float x0, const float* ys, int count, float halfWidth)
{
    int previous = -1;
    for (int i = 0; i < count; ++i)
    {
        if (! std::isfinite (ys[i]))
            continue;

        if (previous >= 0)
        {
            // A point at 10 in column 2 and one at 16 in column 5 give step 2 and the column ends
            // 10-12, 12-14 and 14-16.
            const float step = (ys[i] - ys[previous]) / (float) (i - previous);
            for (int c = previous; c < i; ++c)
            {
                const float enter = ys[previous] + step * (float) (c - previous);
                const auto span = columnStrokeSpan (enter, c + 1 == i ? ys[i] : enter + step, halfWidth);
                g.fillRect (juce::Rectangle<float> (x0 + (float) c, span.top, 1.0f, span.bottom - span.top));
            }
        }
        previous = i;
    }
}
