#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** A row of text segments with one highlighted: the header's channel, focus and
    view selectors. A click reports the segment's index through onSelect; the
    highlight moves only when the owner calls setSelectedIndex.

    Segments are laid out in a well inset 2 px from the control's edges, 2 px
    apart, each as wide as its text plus 8 px on either side; spare width is
    shared equally, so the row fills the control when it is wide enough and runs
    past its right edge when it is not. */
class SegmentControl : public juce::Component,
                       public juce::SettableTooltipClient
{
public:
    SegmentControl() = default;
    ~SegmentControl() override;

    std::function<void (int)> onSelect;   // called with the clicked segment's index
    juce::StringArray items;              // the segment texts
    bool largeText = false;               // segmentLabelLarge instead of segmentLabel
    int selectedIndex = 0;                // the highlighted segment

    /** Highlights a segment: the index is clamped to the items (0 when there are
        none); the control repaints only when the highlight changes. */
    void setSelectedIndex (int index);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** The font of the control's texts. */
    juce::Font getTextFont() const;

    // Layout, shared by painting and hit testing.
    static constexpr float textPadding = 8.0f;
    static constexpr float segmentGap = 2.0f;
    static constexpr float edgeInset = 2.0f;

    /** A segment's natural width: its text width in the font, rounded up, plus the padding. */
    static float naturalWidth (const juce::Font& font, const juce::String& text);

    /** The segments' rectangles in area, from their natural widths. */
    static std::vector<juce::Rectangle<float>> segmentBounds (juce::Rectangle<float> area,
                                                              const std::vector<float>& naturalWidths);

    /** The first segment whose rectangle grown by 1 px contains the point (left and
        top edges inclusive, right and bottom exclusive), or -1. */
    static int segmentIndexAt (const std::vector<juce::Rectangle<float>>& segments, juce::Point<float> point);

    /** The segment under a point of a row of items laid out in area with the font, or -1. */
    static int getSegmentIndexAt (juce::Rectangle<float> area, const juce::Font& font,
                                  const juce::StringArray& items, juce::Point<float> point);

    /** Paints the well and the segments; the selected one is raised, with a bar in
        selectionColour along its foot (a neutral grey when disabled). */
    static void drawSegments (juce::Graphics& g, juce::Rectangle<float> area, const juce::StringArray& items,
                              const juce::Font& font, int selected, juce::Colour selectionColour, bool enabled);

private:
    static std::vector<juce::Rectangle<float>> layOut (juce::Rectangle<float> area, const juce::Font& font,
                                                       const juce::StringArray& items);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentControl)
};
