/*
 * Keeps the scrolling picture as a ring of columns and draws it without moving pixels. prepare has
 * to come before addColumn can write; draw then splits the ring at writeColumn, where the oldest
 * column lies. At a pixel scale of 1 the picture itself is drawn. Otherwise drawScaled first
 * brings a second ring up to date, comparing columnsWritten with scaledColumns to see how many
 * columns it lacks.
 */
#include "views/spectrogram/SpectrogramImage.h"

#include "views/spectrogram/SpectrogramCell.h"

#include <algorithm>
#include <cstring>

bool SpectrogramImage::prepare (int w, int h)
{
    if (w == imageWidth && h == imageHeight && image.isValid())
        return false;

    image = juce::Image (juce::Image::RGB, w, h, false);
    image.clear (image.getBounds(), juce::Colour (spectrogramBackground));
    imageWidth = w;
    imageHeight = h;
    writeColumn = 0;
    sameColumns = w;
    // drawScaled looks only at validity and scale, not at the picture's size, so the old ring has
    // to be dropped here.
    scaled = {};
    return true;
}

juce::Rectangle<int> SpectrogramImage::coveredArea (juce::Rectangle<int> clip) const noexcept
{
    if (imageWidth < 1 || ! image.isValid())
        return {};
    return clip.getIntersection (clip.withSize (imageWidth, imageHeight));
}

void SpectrogramImage::draw (juce::Graphics& g, juce::Rectangle<int> clip)
{
    const auto covered = coveredArea (clip);
    if (covered.isEmpty())
        return;

    g.setOpacity (1.0f);
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (scale != 1.0f)
    {
        drawScaled (g, clip, scale);
        return;
    }

    // Each piece is the whole picture placed so that the wanted columns fall into the
    // piece's rectangle and clipped to it: no sub-image is made per paint.
    const int x = clip.getX(), y = clip.getY();
    const int olderWidth = imageWidth - writeColumn;
    const auto drawPiece = [&] (juce::Rectangle<int> piece, int imageX)
    {
        piece = piece.getIntersection (covered);
        if (piece.isEmpty())
            return;
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (piece);
        g.drawImageAt (image, imageX, y);
    };

    // With 500 columns and writeColumn at 120, column 120 lands on x and the piece is 380 wide;
    // the second piece then puts columns 0 to 119 at x + 380.
    drawPiece ({ x, y, olderWidth, imageHeight }, x - writeColumn);
    if (writeColumn > 0)
        drawPiece ({ x + olderWidth, y, writeColumn, imageHeight }, x + olderWidth);
}

// Copies raw pixel bytes, which relies on both images having the same pixel format. One column's
// device range ends where the next begins, so no gaps arise: at scale 1.5, column 0 fills device
// columns 0 and 1, column 1 only device column 2.
void SpectrogramImage::resampleColumn (int column, const juce::Image::BitmapData& from,
                                       const juce::Image::BitmapData& to) const noexcept
{
    const int stride = from.pixelStride;
    const int rows = std::min (to.height, (int) sourceRows.size());
    for (int d = deviceX (column); d < deviceX (column + 1); ++d)
        for (int r = 0; r < rows; ++r)
            std::memcpy (to.getPixelPointer (d, r), from.getPixelPointer (column, sourceRows[(size_t) r]), (size_t) stride);
}

void SpectrogramImage::drawScaled (juce::Graphics& g, juce::Rectangle<int> clip, float scale)
{
    // The device ring: logical column c covers device columns round (c s) .. round ((c + 1) s) - 1,
    // device row r shows the picture's row under its centre.
    const uint64_t missing = columnsWritten - scaledColumns;
    const bool rebuild = ! scaled.isValid() || scale != scaledFor;
    if (rebuild)
    {
        // Set before the ring is made, because deviceX multiplies by scaledFor.
        scaledFor = scale;
        const int h = std::max (1, juce::roundToInt ((float) imageHeight * scale));
        scaled = juce::Image (juce::Image::RGB, std::max (1, deviceX (imageWidth)), h, false);
        sourceRows.resize ((size_t) h);
        // At scale 1.5, device rows 0 to 2 show picture rows 0, 1 and 1.
        for (int r = 0; r < h; ++r)
            sourceRows[(size_t) r] = std::min (imageHeight - 1, (int) (((float) r + 0.5f) / scale));
    }

    if (rebuild || missing > 0)
    {
        const juce::Image::BitmapData from (image, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData to (scaled, juce::Image::BitmapData::writeOnly);
        // Once a whole width is missing, each column is out of date and one full pass covers them
        // all.
        if (rebuild || missing >= (uint64_t) imageWidth)
        {
            for (int c = 0; c < imageWidth; ++c)
                resampleColumn (c, from, to);
        }
        else
        {
            // The missing columns lie just before writeColumn; adding the width keeps the index
            // from going negative, as in (1 - 3 + 500) % 500 = 498.
            for (int k = (int) missing; k > 0; --k)
                resampleColumn ((writeColumn - k + imageWidth) % imageWidth, from, to);
        }
        scaledColumns = columnsWritten;
    }

    // In device pixels: the two pieces as views into the device ring, each at a whole
    // device position (so they meet without a seam), cut to the part of the clip covered.
    const auto covered = coveredArea (clip);
    const int width = std::min (scaled.getWidth(), deviceX (covered.getWidth()));
    const int height = std::min (scaled.getHeight(), juce::roundToInt ((float) covered.getHeight() * scale));
    const int split = deviceX (writeColumn);
    // At scale 1.5 with 500 columns, all covered, and writeColumn at 120: split is 180, the older
    // piece 570 and the newer one 180 device columns.
    const int olderWidth = std::min (scaled.getWidth() - split, width);
    const int newerWidth = std::min (split, width - olderWidth);
    if (height < 1)
        return;

    juce::Graphics::ScopedSaveState state (g);
    // Cancels the display's scale, so the coordinates below count device pixels.
    g.addTransform (juce::AffineTransform::scale (1.0f / scale));
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    const int x = juce::roundToInt ((float) clip.getX() * scale);
    const int y = juce::roundToInt ((float) clip.getY() * scale);
    if (olderWidth > 0)
        g.drawImageAt (scaled.getClippedImage ({ split, 0, olderWidth, height }), x, y);
    if (newerWidth > 0)
        g.drawImageAt (scaled.getClippedImage ({ 0, 0, newerWidth, height }), x + olderWidth, y);
}
