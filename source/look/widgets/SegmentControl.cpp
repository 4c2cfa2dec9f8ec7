/*
 * Lays out, paints and hit-tests a row of text segments. Painting and clicking both go through
 * layOut with the same area, font and items, so a click finds the segment that was drawn there.
 * The rectangles are worked out afresh each time and not cached. A click only calls onSelect;
 * selectedIndex changes when the owner answers with setSelectedIndex.
 */
#include "look/widgets/SegmentControl.h"

#include "look/Palette.h"
#include "look/text/FontShim.h"
#include "look/text/MakeFont.h"
#include "look/text/TextStyles.h"

#include <algorithm>
#include <cmath>

SegmentControl::~SegmentControl() = default;

void SegmentControl::setSelectedIndex (int index)
{
    // The inner max keeps the upper limit at 0 for an empty list. With three items, 7 becomes 2
    // and -1 becomes 0. Fill items first, since an index set while the list is empty ends up as 0.
    const auto clamped = juce::jlimit (0, std::max (0, items.size() - 1), index);

    // repaint only marks the component for a later paint, so asking before the assignment below
    // still draws the new index.
    if (clamped != selectedIndex)
        repaint();

    selectedIndex = clamped;
}

void SegmentControl::mouseDown (const juce::MouseEvent& e)
{
    if (items.isEmpty())
        return;

    const auto index = getSegmentIndexAt (getLocalBounds().toFloat(), getTextFont(), items, e.position);

    // A click on the segment already selected is reported too; a point outside the segments gives
    // -1 and is ignored.
    if (index >= 0 && onSelect)
        onSelect (index);
}

void SegmentControl::paint (juce::Graphics& g)
{
    if (items.isEmpty())
        return;

    drawSegments (g, getLocalBounds().toFloat(), items, getTextFont(), selectedIndex, Palette::accent, isEnabled());
}

juce::Font SegmentControl::getTextFont() const
{
    return makeFont (largeText ? TextStyles::segmentLabelLarge : TextStyles::segmentLabel);
}

float SegmentControl::naturalWidth (const juce::Font& font, const juce::String& text)
{
    // A text 30.2 px wide is rounded up to 31 and gets 16 px of padding, 47 in all.
    return std::ceil (FontShim::textWidth (font, text)) + 2.0f * textPadding;
}

std::vector<juce::Rectangle<float>> SegmentControl::segmentBounds (juce::Rectangle<float> area,
                                                                   const std::vector<float>& naturalWidths)
{
    std::vector<juce::Rectangle<float>> segments;
    const auto n = naturalWidths.size();

    if (n == 0)
        return segments;

    const auto top = area.getY() + edgeInset;
    const auto height = std::max (0.0f, area.getHeight() - 2.0f * edgeInset);

    // The fixed part is one gap fewer than there are segments, plus both insets. For widths 40, 50
    // and 60 in a 200 px area, the total is 4 + 4 + 150 = 158, and the spare 42 px adds 14 to
    // each. The segments start at 2, 58 and 124, and the last ends at 198, leaving the right
    // inset.
    auto total = segmentGap * (float) (n - 1) + 2.0f * edgeInset;
    for (auto w : naturalWidths)
        total += w;

    // Clamping at zero keeps the natural widths when the row is too wide, instead of shrinking the
    // segments.
    const auto extra = std::max (0.0f, area.getWidth() - total) / (float) n;

    segments.reserve (n);
    auto left = area.getX() + edgeInset;

    for (auto w : naturalWidths)
    {
        segments.emplace_back (left, top, w + extra, height);
        left += w + extra + segmentGap;
    }

    return segments;
}

int SegmentControl::segmentIndexAt (const std::vector<juce::Rectangle<float>>& segments, juce::Point<float> point)
{
    // Growing by 1 px splits the 2 px gap between neighbours: segments ending at 56 and starting
    // at 58 meet at 57, which belongs to the second because right edges are exclusive.
    for (size_t i = 0; i < segments.size(); ++i)
        if (segments[i].expanded (1.0f).contains (point))
            return (int) i;

    return -1;
}

int SegmentControl::getSegmentIndexAt (juce::Rectangle<float> area, const juce::Font& font,
                                       const juce::StringArray& items, juce::Point<float> point)
{
    return segmentIndexAt (layOut (area, font, items), point);
}

std::vector<juce::Rectangle<float>> SegmentControl::layOut (juce::Rectangle<float> area, const juce::Font& font,
                                                            const juce::StringArray& items)
{
    std::vector<float> widths;
    widths.reserve ((size_t) items.size());

    for (const auto& item : items)
        widths.push_back (naturalWidth (font, item));

    return segmentBounds (area, widths);
}

void SegmentControl::drawSegments (juce::Graphics& g, juce::Rectangle<float> area, const juce::StringArray& items,
                                   const juce::Font& font, int selected, juce::Colour selectionColour, bool enabled)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth();
    constexpr float wellCorner = 7.0f, segmentCorner = 5.0f;

    g.setColour (juce::Colour (0xFF040507u));
    g.fillRoundedRectangle (area, wellCorner);

    {
        // The clip makes the 3 px shade follow the well's rounded corners. The block ends the
        // saved state, so the segments below are drawn without this clip.
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path well;
        well.addRoundedRectangle (area, wellCorner);
        g.reduceClipRegion (well);
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.6f), x, y,
                                                 juce::Colours::transparentBlack, x, y + 3.0f, false));
        g.fillRect (juce::Rectangle<float> (x, y, w, 3.0f));
    }

    const auto segments = layOut (area, font, items);
    g.setFont (font);

    for (size_t i = 0; i < segments.size(); ++i)
    {
        const auto b = segments[i];
        const auto isSelected = (int) i == selected;

        if (isSelected)
        {
            g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF1B1E24u), b.getX(), b.getY(),
                                                     juce::Colour (0xFF15171Cu), b.getX(), b.getBottom(), false));
            g.fillRoundedRectangle (b, segmentCorner);

            // Clipping to the segment's shape rounds the ends of the square-cornered bar. The
            // state is restored at the end of this branch, before the text is drawn.
            juce::Graphics::ScopedSaveState saved (g);
            juce::Path shape;
            shape.addRoundedRectangle (b, segmentCorner);
            g.reduceClipRegion (shape);
            g.setColour (enabled ? selectionColour : juce::Colour (0xFF5F6670u));
            g.fillRect (juce::Rectangle<float> (b.getX(), b.getBottom() - 2.0f, b.getWidth(), 2.0f));
        }

        g.setColour (isSelected ? Palette::textHi : Palette::textDim);
        // One line at a minimum horizontal scale of 1 means that the letters are not squeezed to
        // fit.
        g.drawFittedText (items[(int) i], b.toNearestInt(), juce::Justification::centred, 1, 1.0f);
    }
}
