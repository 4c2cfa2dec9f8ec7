/*
 * Splits a picture once, on construction, into five pieces that do not overlap, so that each later
 * draw blends the first four and copies the fifth. The constructor scans the rows for the tallest
 * usable band, cuts the core out of it and makes the rest the strips around it. Piece 4 holds the
 * core or stays invalid; when there is no core, piece 0 is the whole picture.
 */
#include "views/shared/OpaqueBandImage.h"

#include "views/shared/OpaqueImageCopy.h"

#include <algorithm>
#include <cstring>

namespace
{
    /** The translucent pixels at the start and the end of a row whose others are all
        opaque, or false when the row has more than maxEdge at either end or any inside. */
    bool opaqueSpan (const juce::Image::BitmapData& data, int y, int& lead, int& trail) noexcept
    {
        const auto* row = reinterpret_cast<const juce::PixelARGB*> (data.getLinePointer (y));
        const int w = data.width;

        lead = 0;
        while (lead < w && row[lead].getAlpha() != 0xff)
            ++lead;

        // Stopping at w - lead keeps a pixel from being counted at both ends; in a row with no
        // opaque pixel, lead is already w and trail stays 0.
        trail = 0;
        while (trail < w - lead && row[w - 1 - trail].getAlpha() != 0xff)
            ++trail;

        if (lead > OpaqueBandImage::maxEdge || trail > OpaqueBandImage::maxEdge || lead + trail >= w)
            return false;

        for (int x = lead; x < w - trail; ++x)
            if (row[x].getAlpha() != 0xff)
                return false;

        return true;
    }

    /** A part of an ARGB image, copied pixel for pixel into a new ARGB image. */
    juce::Image copyOf (const juce::Image& image, juce::Rectangle<int> area)
    {
        if (area.isEmpty())
            return {};

        // The new image is left uncleared because the loop below overwrites every pixel of it.
        juce::Image part (juce::Image::ARGB, area.getWidth(), area.getHeight(), false, juce::NativeImageType());
        const juce::Image::BitmapData from (image, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData to (part, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < to.height; ++y)
            std::memcpy (to.getLinePointer (y), from.getPixelPointer (area.getX(), area.getY() + y),
                         (size_t) (to.width * to.pixelStride));
        return part;
    }
}

OpaqueBandImage::OpaqueBandImage (const juce::Image& argb)
    : width (argb.getWidth()), height (argb.getHeight())
{
    // The scan reads pixels as PixelARGB, so any other format has to leave here, with the core
    // empty.
    if (! argb.isValid() || argb.getFormat() != juce::Image::ARGB)
    {
        pieces[0] = { argb, {} };
        return;
    }

    // The longest run of rows that are opaque but for their ends, and the widest ends in it.
    int bestTop = 0, bestBottom = 0, bestLead = 0, bestTrail = 0;
    {
        const juce::Image::BitmapData data (argb, juce::Image::BitmapData::readOnly);
        int runTop = 0, runLead = 0, runTrail = 0;

        // The extra step at y == height closes a run that reaches the last row. If rows 2 to 7
        // qualify, the run closes at y = 8 with a height of 8 - 2 = 6.
        for (int y = 0; y <= height; ++y)
        {
            int lead = 0, trail = 0;
            if (y < height && opaqueSpan (data, y, lead, trail))
            {
                runLead = std::max (runLead, lead);
                runTrail = std::max (runTrail, trail);
                continue;
            }

            // The widest lead and the widest trail may come from different rows, so their sum is
            // checked against the width again. The strict comparison keeps the upper of two
            // equally tall runs.
            if (y - runTop > bestBottom - bestTop && runLead + runTrail < width)
            {
                bestTop = runTop;
                bestBottom = y;
                bestLead = runLead;
                bestTrail = runTrail;
            }
            runTop = y + 1;
            runLead = runTrail = 0;
        }
    }

    core = { bestLead, bestTop, width - bestLead - bestTrail, bestBottom - bestTop };
    if (core.isEmpty())
        core = {};

    // The strips above and below span the full width, and the side strips span just the core's
    // rows. A 100 x 50 picture with its core at (2, 2), 95 x 44, leaves 100 x 2 above, 100 x 4
    // below, 2 x 44 at the left and 3 x 44 at the right.
    const juce::Rectangle<int> above (0, 0, width, core.getY());
    const juce::Rectangle<int> below (0, core.getBottom(), width, height - core.getBottom());
    const juce::Rectangle<int> left (0, core.getY(), core.getX(), core.getHeight());
    const juce::Rectangle<int> right (core.getRight(), core.getY(), width - core.getRight(), core.getHeight());

    if (core.isEmpty())
    {
        pieces[0] = { argb, {} };
        return;
    }

    pieces[0] = { copyOf (argb, above), above.getPosition() };
    pieces[1] = { copyOf (argb, below), below.getPosition() };
    pieces[2] = { copyOf (argb, left), left.getPosition() };
    pieces[3] = { copyOf (argb, right), right.getPosition() };
    pieces[4] = { copyOf (argb, core), core.getPosition() };
}

void OpaqueBandImage::draw (juce::Graphics& g, int x, int y) const
{
    // Empty strips were stored as invalid images and are skipped; the order of drawing does not
    // matter, as no two pieces share a pixel.
    for (int i = 0; i < 4; ++i)
        if (pieces[i].image.isValid())
            g.drawImageAt (pieces[i].image, x + pieces[i].position.x, y + pieces[i].position.y);

    drawOpaqueImageAt (g, pieces[4].image, x + pieces[4].position.x, y + pieces[4].position.y);
}
