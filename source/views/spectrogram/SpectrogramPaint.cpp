// The spectrogram role's painting: the background where the picture leaves it showing,
// the picture in two unscaled pieces, the frequency axis with its dashed lines and the
// time labels.

#include "views/spectrum/SpectrumComponent.h"

#include "look/Palette.h"
#include "views/spectrogram/SpectrogramAxis.h"

void SpectrumComponent::paintSpectrogram (juce::Graphics& g, juce::Rectangle<float> bounds)
{
    const auto area = spectrogramAreaFor (getWidth(), getHeight());

    // The picture is opaque: the background is not drawn under it (on a scaled display not
    // under its inside, as the picture's edges land on whole device pixels).
    {
        juce::Graphics::ScopedSaveState state (g);
        auto covered = spectrogramImage.coveredArea (area);
        if (g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f)
            covered = covered.reduced (1);
        if (! covered.isEmpty())
            g.excludeClipRegion (covered);
        drawBackground (g, bounds);
    }

    spectrogramImage.draw (g, area);
    drawSpectrogramAxis (g, area.toFloat());
}

void SpectrumComponent::drawSpectrogramAxis (juce::Graphics& g, juce::Rectangle<float> a)
{
    const float lo = glides.lowHz, hi = glides.highHz;

    const auto& dashes = spectrogramDashes.forArea (a, lo, hi, spectrogramScale);
    if (! dashes.isEmpty())
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 36));
        g.fillRectList (dashes);
    }

    g.setColour (Palette::textDim);
    g.setFont (scaleFont);
    for (size_t i = 0; i < spectrogramAxisFrequencies.size(); ++i)
    {
        const float hz = spectrogramAxisFrequencies[i];
        if (! spectrogramAxisFrequencyDrawn (hz, lo, hi))
            continue;
        const float y = spectrogramAxisY (a, hz, spectrogramScale, lo, hi);
        g.drawText (spectrogramAxisLabels[(int) i], juce::Rectangle<float> (a.getX() - 34.0f, y - 7.0f, 30.0f, 14.0f),
                    juce::Justification::centredRight, false);
    }

    g.setFont (axisFont);
    g.drawText ("Hz", juce::Rectangle<float> (a.getX() - 34.0f, a.getY() - 6.0f, 30.0f, 14.0f),
                juce::Justification::centredRight, false);

    g.setFont (scaleFont);
    const double span = (double) a.getWidth() * columnInterval.seconds;
    drawTimeLabel (g, a, span, a.getX() + 2.0f, juce::Justification::left);
    drawTimeLabel (g, a, span / 2.0, a.getX() + a.getWidth() / 2.0f, juce::Justification::centred);
    drawTimeLabel (g, a, 0.0, a.getRight() - 2.0f, juce::Justification::right);
}

void SpectrumComponent::drawTimeLabel (juce::Graphics& g, juce::Rectangle<float> area, double seconds, float x,
                                       juce::Justification justification)
{
    const auto vertical = juce::Justification (justification.getOnlyHorizontalFlags()
                                               | juce::Justification::verticallyCentred);
    g.drawText (spectrogramTimeLabel (seconds), spectrogramTimeLabelBox (area, x, justification), vertical, false);
}
