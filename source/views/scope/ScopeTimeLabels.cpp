/*
 * Chooses which of the seven time lines get a label, words each one and places it under the plot.
 * The first forPlot picks lines by plot width alone and fills the array from the left; the second
 * starts from that result, measures each text in the font and copies over the labels that do not
 * collide. The collision pass relies on the labels standing in rising line order. Nothing is kept
 * between calls.
 */
#include "views/scope/ScopeTimeLabels.h"

#include "look/text/FontShim.h"
#include "look/text/TextRules.h"

#include <cmath>
#include <limits>

bool ScopeTimeLabels::isLabelled (int line, float plotWidth) noexcept
{
    const bool dense = plotWidth / 6.0f >= 62.0f;
    return dense || line == 0 || line == 6 || (line == 3 && plotWidth >= 200.0f);
}

juce::String ScopeTimeLabels::textFor (int line, float timeSpanMs)
{
    const bool seconds = timeSpanMs >= 1000.0f;

    if (line >= 6)
        return seconds ? "0 s" : "0 ms";

    const float age = (float) (6 - line) * timeSpanMs / 6.0f;
    const juce::String value = seconds ? juce::String ((double) age / 1000.0, 1) + " s"
                                       : juce::String (juce::roundToInt (age)) + " ms";
    return withMinusSign ("-" + value);
}

ScopeTimeLabels ScopeTimeLabels::forPlot (juce::Rectangle<float> plot, float timeSpanMs)
{
    ScopeTimeLabels result;
    const float top = plot.getBottom() + 5.0f;

    for (int i = 0; i <= 6; ++i)
    {
        if (! isLabelled (i, plot.getWidth()))
            continue;

        const float x = (float) i * plot.getWidth() / 6.0f + plot.getX();
        auto& label = result.labels[(size_t) result.count++];
        label.line = i;
        label.text = textFor (i, timeSpanMs);

        if (i == 0)
        {
            label.box = { x, top, 56.0f, 14.0f };
            label.justification = juce::Justification::centredLeft;
        }
        else if (i == 6)
        {
            label.box = { x - 56.0f, top, 56.0f, 14.0f };
            label.justification = juce::Justification::centredRight;
        }
        else
        {
            label.box = { x - 28.0f, top, 56.0f, 14.0f };
            label.justification = juce::Justification::centred;
        }
    }

    return result;
}

juce::Range<float> ScopeTimeLabels::textRoom (const Label& label, float textWidth) noexcept
{
    // The room follows the text and not the 56-pixel box, so a long text can reach past its box.
    const float w = std::ceil (textWidth) + 2.0f;
    if (label.justification.testFlags (juce::Justification::left))
        return { label.box.getX(), label.box.getX() + w };
    if (label.justification.testFlags (juce::Justification::right))
        return { label.box.getRight() - w, label.box.getRight() };
    const float centre = label.box.getCentreX();
    return { centre - w * 0.5f, centre + w * 0.5f };
}

ScopeTimeLabels ScopeTimeLabels::forPlot (juce::Rectangle<float> plot, float timeSpanMs, const juce::Font& font)
{
    constexpr float minimumGap = 6.0f;
    const auto all = forPlot (plot, timeSpanMs);
    if (all.count == 0)
        return all;

    std::array<juce::Range<float>, 7> rooms;
    for (int i = 0; i < all.count; ++i)
        rooms[(size_t) i] = textRoom (all.labels[(size_t) i], FontShim::textWidth (font, all.labels[(size_t) i].text));

    const auto& last = all.labels[(size_t) all.count - 1];
    const bool rightEdge = last.line == 6;
    // The right edge's room is settled before the pass, so inner labels give way to it although it
    // comes last: a room from 103 to 130 sets the limit at 97.
    const float limit = rightEdge ? rooms[(size_t) all.count - 1].getStart() - minimumGap
                                  : std::numeric_limits<float>::infinity();

    ScopeTimeLabels kept;
    float keptEnd = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < all.count; ++i)
    {
        const auto& label = all.labels[(size_t) i];
        const auto room = rooms[(size_t) i];
        const bool edge = label.line == 0 || label.line == 6;
        // A skipped label leaves keptEnd alone, so the next one is measured against the last label
        // kept.
        if (! edge && (room.getStart() < keptEnd + minimumGap || room.getEnd() > limit))
            continue;
        // On a plot too narrow for both edges, "now" stays and the oldest edge goes.
        if (label.line == 0 && rightEdge && all.count > 1 && room.getEnd() > limit)
            continue;
        kept.labels[(size_t) kept.count++] = label;
        keptEnd = room.getEnd();
    }
    return kept;
}
