#include "editor/KaveloAudioProcessorEditor.h"

#include "editor/HeaderPainters.h"
#include "look/panels/PanelPainters.h"
#include "look/text/FontShim.h"
#include "look/text/MakeFont.h"
#include "look/text/TextStyles.h"

void KaveloAudioProcessorEditor::paintHeader (juce::Graphics& g)
{
    // Nothing the window paints itself moves from frame to frame: background, bars with
    // their large soft shadows, brand, panel frames and titles (their marks' glows are
    // blurs too), labels and the status text are painted into one picture at the
    // display's resolution, drawn again only when the layout, a title, the status text or
    // the scale changes, and copied (the picture is opaque) on every paint.
    const float scale = juce::jlimit (0.25f, 8.0f, g.getInternalContext().getPhysicalPixelScaleFactor());
    const bool sg = processorRef.getParameterValue ("spectrogram") > 0.5f;
    const bool split = processorRef.getParameterValue ("sgSplit") > 0.5f;

    ChromeKey key;
    key.areas = { { (float) getWidth(), (float) getHeight(), compactMode ? 1.0f : 0.0f, 0.0f },
                  headerBarArea, footBarArea, spectrumPanelArea, scopePanelArea, gonioPanelArea, meterPanelArea,
                  channelLabelArea, focusLabelArea, statusArea };
    key.positions = { spectrumTitleLimit, scopeTitleLimit, gonioTitleLimit, meterTitleLimit };
    key.positions.addArray (headerDividers);
    key.positions.add (-1.0f);
    key.positions.addArray (footDividers);
    key.spectrumTitle = sg && ! split ? "Spectrogram" : "Spectrum";
    key.status = statusTextForRate (processorRef.analysisSampleRate.load());
    key.scale = scale;

    if (! (chromeKey == key))
    {
        const int w = std::max (1, (int) std::ceil ((float) getWidth() * scale));
        const int h = std::max (1, (int) std::ceil ((float) getHeight() * scale));
        juce::Image picture (juce::Image::ARGB, w, h, true);
        {
            juce::Graphics cg (picture);
            cg.addTransform (juce::AffineTransform::scale (scale));
            paintChrome (cg, key.spectrumTitle, key.status);
        }
        // At 1:1 it is kept taken apart, its opaque part without alpha, for copying.
        chromePicture = scale == 1.0f ? OpaqueBandImage (picture) : OpaqueBandImage();
        chromeImage = scale == 1.0f ? juce::Image() : picture;
        chromeKey = std::move (key);
        ++chromeRevision;
    }

    if (scale == 1.0f)
        chromePicture.draw (g, 0, 0);
    else
        g.drawImageTransformed (chromeImage, juce::AffineTransform::scale (1.0f / scale));
}

juce::Image KaveloAudioProcessorEditor::composeControlPicture (juce::Component& control)
{
    const auto area = control.getBounds();
    if (chromeKey.scale != 1.0f || ! chromePicture.getOpaqueArea().contains (area))
        return {};

    // Painted at its place in a picture of the whole window, with the graphics set up as
    // for a child painted in place, so that its text falls on the same pixels.
    if (controlScratch.getWidth() != getWidth() || controlScratch.getHeight() != getHeight())
        controlScratch = juce::Image (juce::Image::ARGB, getWidth(), getHeight(), false);
    {
        juce::Graphics g (controlScratch);
        g.reduceClipRegion (area);
        chromePicture.draw (g, 0, 0);
        g.setOrigin (area.getPosition());
        control.paintEntireComponent (g, false);
    }

    // The window's picture is opaque, and so is everything painted over it: the copy is
    // drawn as an opaque image.
    return controlScratch.getClippedImage (area).createCopy();
}

void KaveloAudioProcessorEditor::paintChrome (juce::Graphics& g, const juce::String& spectrumTitle,
                                              const juce::String& status)
{
    drawHeaderBackground (g, getLocalBounds().toFloat());
    if (compactMode)
        return;

    drawBarBackground (g, headerBarArea, 10.0f);
    drawBarBackground (g, footBarArea, 10.0f);
    for (auto panel : { spectrumPanelArea, scopePanelArea, gonioPanelArea, meterPanelArea })
        drawPanelFrame (g, panel);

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
    const juce::Colour accent (0xFFDC73F2);
    drawPanelTitle (g, titleRow (spectrumPanelArea), spectrumTitle, accent, spectrumTitleLimit);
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
    g.drawText (status, statusArea, juce::Justification::centredRight, false);
}
