/*
 * Builds the plot's picture in memory, background first and then the moving content over it, so
 * that the result goes to the screen as one image. A paint starts with begin, which fills the
 * picture with the background under the plot; one of the blend methods then writes the scrolling
 * columns or the trace into those pixels, and draw puts the picture at the position begin stored.
 * The blends mix with whatever the picture already holds, so running one twice without a new begin
 * would lay its content on double.
 */
#include "views/scope/ScopeComposite.h"

#include "views/scope/ScopeColumnCoverage.h"
#include "views/shared/OpaqueBandImage.h"
#include "views/shared/OpaqueImageCopy.h"

#include <algorithm>
#include <cstring>

bool ScopeComposite::begin (const OpaqueBandImage& background, juce::Rectangle<int> area)
{
    const auto& opaque = background.getOpaqueImage();
    const auto core = background.getOpaqueArea();

    // A refusal leaves the previous picture and position untouched, so draw would still show the
    // old ones; the caller has to heed the result.
    if (area.isEmpty() || ! opaque.isValid() || ! core.contains (area))
        return false;

    // The picture is kept between calls and made anew only when the size changes; an area that
    // merely moves changes just the position.
    if (! picture.isValid() || picture.getWidth() != area.getWidth() || picture.getHeight() != area.getHeight())
        picture = juce::Image (juce::Image::ARGB, area.getWidth(), area.getHeight(), false, juce::SoftwareImageType());

    position = area.getPosition();

    const juce::Image::BitmapData from (opaque, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to (picture, juce::Image::BitmapData::writeOnly);
    // The opaque image's first pixel stands for the top left corner of its opaque area, so the
    // area is taken relative to that. With a core at (4, 4) and an area at (10, 20), copying
    // starts at (6, 16).
    const int dx = area.getX() - core.getX(), dy = area.getY() - core.getY();

    for (int y = 0; y < to.height; ++y)
    {
        const auto* source = from.getPixelPointer (dx, dy + y);
        auto* dest = to.getLinePointer (y);

        if (from.pixelStride == to.pixelStride)
            std::memcpy (dest, source, (size_t) (to.width * to.pixelStride));
        else
            for (int x = 0; x < to.width; ++x)
                reinterpret_cast<juce::PixelRGB*> (dest + x * to.pixelStride)
                    ->set (*reinterpret_cast<const juce::PixelRGB*> (source + x * from.pixelStride));
    }

    return true;
}

void ScopeComposite::blendScrollingImage (const juce::Image& scopeImage, int writeColumn)
{
    // Columns and rows are matched one to one without scaling, so a scroll image of another size
    // is left out entirely.
    if (! picture.isValid() || ! scopeImage.isValid()
         || scopeImage.getWidth() != picture.getWidth() || scopeImage.getHeight() != picture.getHeight()
         || scopeImage.getFormat() != juce::Image::ARGB)
        return;

    const juce::Image::BitmapData from (scopeImage, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to (picture, juce::Image::BitmapData::readWrite);
    const int w = to.width;
    writeColumn = std::clamp (writeColumn, 0, w - 1);

    // The oldest columns, from the write column on, go to the left; the newest follow.
    const int runs[2][3] = { { writeColumn, w, 0 }, { 0, writeColumn, w - writeColumn } };

    for (int y = 0; y < to.height; ++y)
    {
        const auto* source = reinterpret_cast<const juce::PixelARGB*> (from.getLinePointer (y));
        auto* row = to.getLinePointer (y);

        for (const auto& run : runs)
        {
            auto* dest = row + run[2] * to.pixelStride;

            // Most of a column is transparent or opaque: only a bar's two edge rows blend.
            for (int column = run[0]; column < run[1]; ++column, dest += to.pixelStride)
            {
                const auto& pixel = source[column];
                const auto alpha = pixel.getAlpha();

                if (alpha == 0xff)
                    reinterpret_cast<juce::PixelRGB*> (dest)->set (pixel);
                else if (alpha != 0)
                    reinterpret_cast<juce::PixelRGB*> (dest)->blend (pixel);
            }
        }
    }
}

// ys must hold segments + 1 heights, in rows from the picture's top, because each segment reads
// the point at its end too. The colour strip needs one pixel per picture column, and only its
// first row is read.
void ScopeComposite::blendTrace (const float* ys, int segments, const juce::Image& colourStrip, float halfWidth)
{
    if (! picture.isValid() || segments < 1 || ! colourStrip.isValid()
         || colourStrip.getWidth() != picture.getWidth() || colourStrip.getFormat() != juce::Image::ARGB)
        return;

    const juce::Image::BitmapData colours (colourStrip, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to (picture, juce::Image::BitmapData::readWrite);
    const auto* strip = reinterpret_cast<const juce::PixelARGB*> (colours.getLinePointer (0));
    const float xScale = (float) to.width / (float) segments;

    // The buffer only grows, so repeated calls need no new allocation; entries past the current
    // segments are stale and not meant to be read.
    if ((int) stretch.size() < segments)
        stretch.resize ((size_t) segments);
    for (int k = 0; k < segments; ++k)
        stretch[(size_t) k] = traceStretch (ys[k + 1] - ys[k], xScale);

    // Each column is sampled on a few vertical lines across its width; a pixel's coverage
    // is the mean of the parts of it that the stroke's cuts on those lines cover, so steep
    // stretches get their sideways smoothing and flat ones their vertical one.
    constexpr int lines = 4;

    for (int c = 0; c < to.width; ++c)
    {
        // An empty cut is kept as one that covers no row.
        float tops[lines], bottoms[lines];
        float top = (float) to.height, bottom = 0.0f;
        float fullTop = -1.0f, fullBottom = (float) to.height + 1.0f;   // rows every cut covers

        for (int j = 0; j < lines; ++j)
        {
            // The four lines lie at 0.125, 0.375, 0.625 and 0.875 of the column's width.
            const auto cut = traceCut (ys, stretch.data(), segments, xScale, (float) c + ((float) j + 0.5f) / (float) lines, halfWidth);
            const bool empty = cut.top > cut.bottom;
            // These extremes give zero overlap with any row and also push fullTop below the
            // picture, so one empty cut rules out the full-coverage shortcut for the whole column.
            tops[j] = empty ? 1.0e9f : cut.top;
            bottoms[j] = empty ? -1.0e9f : cut.bottom;

            if (! empty)
            {
                top = std::min (top, cut.top);
                bottom = std::max (bottom, cut.bottom);
            }
            fullTop = std::max (fullTop, tops[j]);
            fullBottom = std::min (fullBottom, bottoms[j]);
        }

        // If all four cuts are empty, top is still the height and bottom 0, so both limits become
        // the height and the loop does not run.
        const int firstRow = (int) std::clamp (std::floor (top), 0.0f, (float) to.height);
        const int endRow = (int) std::clamp (std::ceil (bottom), (float) firstRow, (float) to.height);
        const auto colour = strip[c];
        auto* pixel = to.getPixelPointer (c, firstRow);

        for (int r = firstRow; r < endRow; ++r, pixel += to.lineStride)
        {
            const float row = (float) r;
            float coverage = 1.0f;

            if (! (row >= fullTop && row + 1.0f <= fullBottom))
            {
                float sum = 0.0f;
                // If all four cuts run from 10.25 to 11.75, rows 10 and 11 each get 0.75; if two
                // lines cover a row fully and two miss it, it gets 0.5.
                for (int j = 0; j < lines; ++j)
                    sum += std::clamp (std::min (bottoms[j], row + 1.0f) - std::max (tops[j], row), 0.0f, 1.0f);
                coverage = sum * (1.0f / (float) lines);
            }

            if (coverage >= 1.0f)
                reinterpret_cast<juce::PixelRGB*> (pixel)->blend (colour);
            else if (coverage > 0.0f)
                reinterpret_cast<juce::PixelRGB*> (pixel)->blend (scopeCoveredPixel (colour, coverage));
        }
    }
}

void ScopeComposite::draw (juce::Graphics& g) const
{
    if (picture.isValid())
        drawOpaqueImageAt (g, picture, position.x, position.y);
}
