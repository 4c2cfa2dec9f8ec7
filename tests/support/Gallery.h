#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace TestSupport
{
    /** A contact sheet of painted samples for a person to look at and for tests to
        probe: rows of cells, each row with a title at its left and each cell with a
        caption above it. Add rows, render once, then read pixels by cell.

        A cell's painter draws in the cell's own coordinates (0, 0, width, height),
        clipped to the cell, over the gallery's opaque background. */
    class Gallery
    {
    public:
        using Painter = std::function<void (juce::Graphics&, juce::Rectangle<int> area)>;

        struct Cell
        {
            juce::String caption;
            int width = 100;
            int height = 28;
            Painter paint;
        };

        explicit Gallery (juce::Colour background, juce::Colour labelColour = juce::Colours::grey);

        /** Appends a row; returns its index. */
        int addRow (const juce::String& title, std::vector<Cell> cells);

        /** Lays out and paints every row into a new opaque image. */
        juce::Image render();

        /** A cell's area in image coordinates (valid after render). */
        juce::Rectangle<int> cellArea (int row, int cell) const;

        /** A pixel of the rendered image at (x, y) in a cell's own coordinates. */
        juce::Colour pixel (int row, int cell, int x, int y) const;

        /** The rendered image. */
        const juce::Image& image() const noexcept { return rendered; }

    private:
        struct Row
        {
            juce::String title;
            std::vector<Cell> cells;
            std::vector<juce::Rectangle<int>> areas;
        };

        juce::Colour background, labelColour;
        std::vector<Row> rows;
        juce::Image rendered;

        static constexpr int margin = 12, titleWidth = 120, gap = 14, captionHeight = 14, rowGap = 12;
    };
}
