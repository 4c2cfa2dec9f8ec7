#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The time labels under the oscilloscope's plot: seven vertical lines split the plot into
    sixths, and each labelled line shows the age of that point, oldest at the left. */
struct ScopeTimeLabels
{
    struct Label
    {
        int line = 0;                      // 0 (oldest edge) .. 6 (now)
        juce::String text;
        juce::Rectangle<float> box;
        juce::Justification justification { juce::Justification::centred };
    };

    std::array<Label, 7> labels;
    int count = 0;

    /** True when line i (0..6) is labelled on a plot of the given width: every line when
        a sixth is at least 62 pixels, else the two edges, and the middle from 200 pixels. */
    static bool isLabelled (int line, float plotWidth) noexcept;

    /** The text of line i for a span in milliseconds: "0 s" or "0 ms" at the right edge,
        otherwise minus the age, in seconds with one decimal for spans of a second or more,
        else in whole milliseconds, with U+2212 as the minus sign. */
    static juce::String textFor (int line, float timeSpanMs);

    /** The labels of a plot area: 56 x 14 boxes 5 pixels below it, left-justified at the
        left edge, right-justified at the right edge, centred on the lines between. */
    static ScopeTimeLabels forPlot (juce::Rectangle<float> plot, float timeSpanMs);

    /** The same, less the inner labels that would run into a neighbour in this font.
        Each label takes the room of its text (its width rounded up, plus 2 pixels) where
        its justification puts the text; an inner label stays only when that room starts
        at least 6 pixels right of the last label kept and ends at least 6 pixels left of
        the right edge's label, as the spectrum's frequency labels keep apart. The edge
        labels stay, except that on a plot too narrow for both only the right one ("now")
        does. */
    static ScopeTimeLabels forPlot (juce::Rectangle<float> plot, float timeSpanMs, const juce::Font& font);

    /** The room a label's text takes, for a text width. */
    static juce::Range<float> textRoom (const Label& label, float textWidth) noexcept;
};
