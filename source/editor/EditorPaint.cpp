#include "editor/KaveloAudioProcessorEditor.h"

#include "editor/HeaderPainters.h"
#include "look/panels/PanelPainters.h"
#include "look/text/FontShim.h"
#include "look/text/MakeFont.h"
#include "look/text/TextStyles.h"

void KaveloAudioProcessorEditor::paintHeader (juce::Graphics& g)
{
    // The background, the two bars with their large soft shadows and the panel frames
    // change only with the layout: they are painted once into an image and reused.
    const auto key = juce::Rectangle<float> ((float) getWidth(), (float) getHeight(), compactMode ? 1.0f : 0.0f, 0.0f);
    const juce::Array<juce::Rectangle<float>> areas { key, headerBarArea, footBarArea, spectrumPanelArea,
                                                      scopePanelArea, gonioPanelArea, meterPanelArea };
    if (! chromeCache.isValid() || chromeCacheAreas != areas)
    {
        chromeCache = juce::Image (juce::Image::ARGB, std::max (1, getWidth()), std::max (1, getHeight()), true);
        juce::Graphics cg (chromeCache);
        drawHeaderBackground (cg, getLocalBounds().toFloat());
        if (! compactMode)
        {
            drawBarBackground (cg, headerBarArea, 10.0f);
            drawBarBackground (cg, footBarArea, 10.0f);
            for (auto panel : { spectrumPanelArea, scopePanelArea, gonioPanelArea, meterPanelArea })
                drawPanelFrame (cg, panel);
        }
        chromeCacheAreas = areas;
    }
    g.drawImageAt (chromeCache, 0, 0);

    if (compactMode)
        return;

    const auto bar = headerBarArea;

    // Brand: mark, word and "SUITE", from the bar's left inner edge.
    float room = std::max (bar.getWidth() - 24, 0.0f);
    const float m = std::min (room, 24.0f);
    drawBrandMark (g, { bar.getX() + 12 + (m - 24) / 2, bar.getY() + (std::max (bar.getHeight(), 0.0f) - 22) / 2, 24, 22 });
    room -= m;
    const float gap = std::min (room, 8.0f);
    const float x = bar.getX() + 12 + m + gap;
    room -= gap;

    const auto brandFont = makeFont (TextStyles::brand);
    const float t = std::ceil (FontShim::textWidth (brandFont, "Kavelo"));
    const float w = std::min (room, t + 2);
    room -= w;
    g.setColour (juce::Colour (0xFFF2F4F7));
    g.setFont (brandFont);
    g.drawText ("Kavelo", juce::Rectangle<float> (x, bar.getY(), w, std::max (bar.getHeight(), 0.0f)),
                juce::Justification::centredLeft, false);

    const float gap2 = std::min (room, 8.0f);
    room -= gap2;
    static const TextStyle suiteStyle { FontFace::uiSemiBold, 10.5f, 14.0f, 0.14f, juce::Colour (0xFF949DAB), true };
    g.setColour (juce::Colour (0xFF949DAB));
    g.setFont (makeFont (suiteStyle));
    g.drawText ("SUITE", juce::Rectangle<float> (x + w + gap2, bar.getY(), std::min (room, 48.0f), std::max (bar.getHeight(), 0.0f)),
                juce::Justification::centredLeft, false);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x12));
    for (float dx : headerDividers)
        g.fillRect (dx, bar.getY() + bar.getHeight() / 2 - 11, 1.0f, 22.0f);

    auto titleRow = [] (juce::Rectangle<float> p) { return juce::Rectangle<float> (p.getX() + 12, p.getY() + 2, p.getWidth() - 24, 24); };
    const bool sg = processorRef.getParameterValue ("spectrogram") > 0.5f;
    const bool split = processorRef.getParameterValue ("sgSplit") > 0.5f;
    const juce::Colour accent (0xFFDC73F2);
    drawPanelTitle (g, titleRow (spectrumPanelArea), sg && ! split ? "Spectrogram" : "Spectrum", accent, spectrumTitleLimit);
    drawPanelTitle (g, titleRow (scopePanelArea), "Oscilloscope", accent, scopeTitleLimit);
    drawPanelTitle (g, titleRow (gonioPanelArea), "Goniometer", accent, gonioTitleLimit);
    drawPanelTitle (g, titleRow (meterPanelArea), "Levels", juce::Colour (0xFFD8DDE5), meterTitleLimit);

    const auto foot = footBarArea;

    g.setColour (juce::Colour (0xFF949DAB));
    g.setFont (makeFont (TextStyles::panelTitle));
    g.drawText ("CHANNEL", channelLabelArea, juce::Justification::centredLeft, false);
    g.drawText ("FOCUS AREA", focusLabelArea, juce::Justification::centredLeft, false);

    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x12));
    for (float dx : footDividers)
        g.fillRect (dx, foot.getY() + foot.getHeight() / 2 - 11, 1.0f, 22.0f);

    g.setColour (juce::Colour (0xFF949DAB));
    g.setFont (makeFont (TextStyles::smallText));
    g.drawText (statusTextForRate (processorRef.analysisSampleRate.load()), statusArea,
                juce::Justification::centredRight, false);
}
