#include "views/scope/ScopeTimeLabels.h"

#include "look/text/TextRules.h"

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
