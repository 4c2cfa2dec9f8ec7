#include "views/spectrum/CoveredFill.h"

#include <algorithm>
#include <cmath>

namespace CoveredFill
{
    void fullyCoveredStrips (const juce::Point<float>* points, int count, juce::Rectangle<float> area, int stripWidth,
                             juce::RectangleList<int>& strips)
    {
        strips.clear();
        if (count < 2 || stripWidth < 1)
            return;

        // The sides close from the first and the last point to the bottom corners; the
        // columns they cross are partly covered.
        const int left = (int) std::ceil (points[0].x) + 2;
        const int right = (int) std::floor (points[count - 1].x) - 1;
        const float bottom = std::floor (area.getBottom());

        int segment = 0;
        for (int x0 = left; x0 < right; x0 += stripWidth)
        {
            const int x1 = std::min (x0 + stripWidth, right);

            // The lowest point of every segment that reaches into the stretch or a column
            // either side of it (the curve's edge shades the pixels it passes through).
            while (segment < count - 2 && points[segment + 1].x < (float) (x0 - 1))
                ++segment;
            float lowest = area.getY();
            bool finite = true;
            for (int i = segment; i < count - 1 && points[i].x <= (float) (x1 + 1); ++i)
            {
                finite = finite && std::isfinite (points[i].y) && std::isfinite (points[i + 1].y);
                lowest = std::max ({ lowest, points[i].y, points[i + 1].y });
            }

            if (! finite || ! (lowest < bottom))
                continue;
            const float top = std::floor (lowest) + 2.0f;
            if (top < bottom)
                strips.addWithoutMerging ({ x0, (int) top, x1 - x0, (int) (bottom - top) });
        }
    }

    juce::Image picture (const juce::Image& background, juce::Rectangle<int> plot, const juce::Image& fill)
    {
        if (plot.isEmpty() || ! background.getBounds().contains (plot) || background.getFormat() != juce::Image::ARGB)
            return {};

        auto covered = background.getClippedImage (plot).createCopy();
        {
            juce::Graphics g (covered);
            g.drawImageAt (fill, 0, 0);
        }

        const juce::Image::BitmapData data (covered, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < data.height; ++y)
        {
            const auto* row = reinterpret_cast<const juce::PixelARGB*> (data.getLinePointer (y));
            for (int x = 0; x < data.width; ++x)
                if (row[x].getAlpha() != 0xff)
                    return {};
        }
        return covered.convertedToFormat (juce::Image::RGB);
    }
}
