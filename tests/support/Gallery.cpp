/*
 * Paints rows of captioned cells into one image and finds a cell's pixels again afterwards.
 * Rendering makes two passes: the first places the cells and measures the sheet, the second paints
 * at the stored areas. Those areas also serve the lookups, so rows are added first, then rendered,
 * then probed.
 */
#include "tests/support/Gallery.h"

#include "look/text/FontShim.h"

namespace TestSupport
{
    Gallery::Gallery (juce::Colour backgroundColour, juce::Colour label)
        : background (backgroundColour), labelColour (label)
    {
    }

    int Gallery::addRow (const juce::String& title, std::vector<Cell> cells)
    {
        rows.push_back ({ title, std::move (cells), {} });
        return (int) rows.size() - 1;
    }

    juce::Image Gallery::render()
    {
        // Layout: one line of cells per row, captions above the cells.
        int y = margin, width = 0;

        for (auto& row : rows)
        {
            int x = margin + titleWidth, rowHeight = 0;
            row.areas.clear();

            for (const auto& cell : row.cells)
            {
                row.areas.emplace_back (x, y + captionHeight, cell.width, cell.height);
                x += cell.width + gap;
                rowHeight = std::max (rowHeight, cell.height);
            }

            // The last cell's trailing gap is replaced by the margin. Two cells 100 wide and 28
            // high start at x = 132 and 246, leaving x at 360, so the width is 360 - 14 + 12 =
            // 358.
            width = std::max (width, x - gap + margin);
            y += captionHeight + rowHeight + rowGap;
        }

        rendered = juce::Image (juce::Image::ARGB, std::max (1, width), std::max (1, y + margin - rowGap), true);
        juce::Graphics g (rendered);
        g.fillAll (background);

        for (const auto& row : rows)
        {
            if (row.areas.empty())
                continue;

            g.setColour (labelColour);
            g.setFont (FontShim::defaultFont (12.0f, true));
            g.drawText (row.title, margin, row.areas.front().getY(), titleWidth - 8, row.areas.front().getHeight(),
                        juce::Justification::centredLeft, true);

            for (size_t i = 0; i < row.cells.size(); ++i)
            {
                const auto area = row.areas[i];
                g.setColour (labelColour);
                g.setFont (FontShim::defaultFont (10.0f));
                g.drawText (row.cells[i].caption, area.getX(), area.getY() - captionHeight, area.getWidth() + gap - 2,
                            captionHeight, juce::Justification::centredLeft, true);

                // Restores origin and clip after each cell; otherwise the offsets would add up
                // from cell to cell.
                juce::Graphics::ScopedSaveState saved (g);
                g.setOrigin (area.getPosition());
                g.reduceClipRegion (0, 0, area.getWidth(), area.getHeight());

                if (row.cells[i].paint)
                    row.cells[i].paint (g, { 0, 0, area.getWidth(), area.getHeight() });
            }
        }

        return rendered;
    }

    juce::Rectangle<int> Gallery::cellArea (int row, int cell) const
    {
        // Both lookups are range-checked: a bad index, or a row not yet rendered, throws
        // std::out_of_range.
        return rows.at ((size_t) row).areas.at ((size_t) cell);
    }

    juce::Colour Gallery::pixel (int row, int cell, int x, int y) const
    {
        const auto area = cellArea (row, cell);
        return rendered.getPixelAt (area.getX() + x, area.getY() + y);
    }
}
