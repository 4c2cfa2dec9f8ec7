#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

/** The spectrogram's picture: an opaque image used as a ring of pixel columns. Each frame
    writes one column at writeColumn and moves it on, so the oldest column is always the one
    at writeColumn; drawn as two unscaled pieces (writeColumn .. end, then 0 .. writeColumn)
    the newest column lands at the right edge and nothing is ever shifted.

    Drawn at a pixel scale other than 1 (a scaled display), the picture is kept a second time
    at the display's resolution, each new column resampled into it once (nearest pixel), and
    that ring is drawn in two pieces at whole device pixels: the framework would otherwise
    resample the whole picture on every paint. */
class SpectrogramImage
{
public:
    /** Makes a new picture of w x h cleared to the background, and starts at column 0,
        when the size differs from the current one; the history is lost. True when it did. */
    bool prepare (int w, int h);

    /** Writes the column at writeColumn, colourOf (row) giving the juce::Colour of each row
        (0 at the top), then moves on. True when the picture changed: false only when the
        new column and every column the picture held were one and the same. */
    template <typename ColourOf>
    bool addColumn (ColourOf&& colourOf)
    {
        if (imageWidth < 1 || imageHeight < 1)
            return false;
        bool sameAsPrevious = true;
        {
            const int previous = (writeColumn + imageWidth - 1) % imageWidth;
            juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
            for (int y = 0; y < imageHeight; ++y)
            {
                pixels.setPixelColour (writeColumn, y, colourOf (y));
                const auto* a = pixels.getPixelPointer (writeColumn, y);
                const auto* b = pixels.getPixelPointer (previous, y);
                sameAsPrevious = sameAsPrevious && a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
            }
        }
        writeColumn = (writeColumn + 1) % imageWidth;
        ++columnsWritten;
        sameColumns = sameAsPrevious ? sameColumns + 1 : 1;
        return sameColumns <= imageWidth;
    }

    /** Draws the picture with its top left at the clip's top left, oldest column at the
        left, clipped to the clip area (a picture of an older, larger size never draws
        outside the area it is shown in now). */
    void draw (juce::Graphics& g, juce::Rectangle<int> clip);

    /** The part of the clip area that the picture covers when drawn into it. */
    juce::Rectangle<int> coveredArea (juce::Rectangle<int> clip) const noexcept;

    const juce::Image& getImage() const noexcept { return image; }
    int getWidth() const noexcept { return imageWidth; }
    int getHeight() const noexcept { return imageHeight; }
    int getWriteColumn() const noexcept { return writeColumn; }

private:
    void drawScaled (juce::Graphics& g, juce::Rectangle<int> clip, float scale);
    void resampleColumn (int column, const juce::Image::BitmapData& from, const juce::Image::BitmapData& to) const noexcept;
    int deviceX (int column) const noexcept { return juce::roundToInt ((float) column * scaledFor); }

    juce::Image image;
    int imageWidth = 0, imageHeight = 0;
    int writeColumn = 0;
    uint64_t columnsWritten = 0;
    int sameColumns = 0;   // the newest columns that are one and the same (a fresh picture: all of them)

    // The same ring at the display's resolution, and how far it has caught up.
    juce::Image scaled;
    float scaledFor = 0.0f;
    uint64_t scaledColumns = 0;
    std::vector<int> sourceRows;   // the picture's row for each device row
};
