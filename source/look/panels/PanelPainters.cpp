/*
 * Paints the panel surface, its title row and soft elliptical shadows straight into the graphics
 * context, keeping nothing between calls. drawPanelTitle measures the upper-cased title, lets
 * PanelTitleLayout place the parts, then draws the mark, the text and a fading rule. Later strokes
 * cover earlier ones, so the order within each function matters. The functions leave their last
 * colour, fill or font set in the context.
 */
#include "look/panels/PanelPainters.h"

#include "look/Palette.h"
#include "look/panels/PanelTitleLayout.h"
#include "look/text/FontShim.h"
#include "look/text/MakeFont.h"
#include "look/text/TextStyles.h"

#include <algorithm>
#include <cmath>

void drawPanelBackground (juce::Graphics& g, juce::Rectangle<float> area)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    constexpr float corner = 8.0f;

    // The second gradient point only sets the radius: the glow is centred 30 % across the top edge
    // and reaches the darker colour 360 px away, whatever the panel's size.
    const auto centreX = x + 0.3f * w;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF0B0D12u), centreX, y,
                                             juce::Colour (0xFF040507u), centreX + 360.0f, y, true));
    g.fillRoundedRectangle (area, corner);

    g.setColour (juce::Colours::white.withAlpha (0.04f));
    // The half-pixel inset keeps the whole 1 px stroke inside the area.
    g.drawRoundedRectangle ({ x + 0.5f, y + 0.5f, std::max (0.0f, w - 1.0f), std::max (0.0f, h - 1.0f) }, corner, 1.0f);

    // The highlight spans only the straight part between the corners, so a panel 16 px wide or
    // less gets none.
    if (x + corner < x + w - corner)
    {
        g.setColour (juce::Colours::white.withAlpha (0.05f));
        g.fillRect (juce::Rectangle<float> (x + corner, std::round (y + 1.0f), w - 2.0f * corner, 1.0f));
    }
}

void drawTitleMark (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour markColour, juce::Colour lightColour)
{
    // The mark is at most 14 px and shrinks to the shorter side: an area of 20 x 10 gives a 10 px
    // circle, 5 px in from the left.
    const auto s = std::max (0.0f, std::min ({ 14.0f, area.getWidth(), area.getHeight() }));
    const juce::Rectangle<float> circle (area.getX() + (area.getWidth() - s) * 0.5f,
                                         area.getY() + (area.getHeight() - s) * 0.5f, s, s);

    juce::Path outline;
    outline.addEllipse (circle);
    // The glow goes down before the circle, which then covers its middle.
    juce::DropShadow (markColour.withAlpha (0.7f), 8, {}).drawForPath (g, outline);

    const auto lightX = circle.getX() + 0.5f * s, lightY = circle.getY() + 0.4f * s;
    g.setGradientFill (juce::ColourGradient (lightColour, lightX, lightY,
                                             markColour, lightX + 0.55f * s, lightY, true));
    g.fillEllipse (circle);
}

void drawPanelTitle (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& title,
                     juce::Colour colour, float rightLimit)
{
    const auto text = title.toUpperCase();
    const auto font = makeFont (TextStyles::panelTitle);
    // The width must come from the same upper-cased text and font that are drawn below, or the
    // layout would not match the title.
    const auto layout = PanelTitleLayout::compute (area, FontShim::textWidth (font, text), rightLimit);

    drawTitleMark (g, layout.mark, Palette::accent, Palette::accentSoft);

    if (layout.text.getWidth() > 0.0f)
    {
        g.setColour (colour);
        g.setFont (font);
        g.drawText (text, layout.text, juce::Justification::centredLeft, false);
    }

    g.setGradientFill (juce::ColourGradient (colour.withAlpha (0.45f), layout.ruleStart, layout.ruleY,
                                             colour.withAlpha (0.0f), layout.ruleEnd, layout.ruleY, false));
    g.fillRect (juce::Rectangle<float> (layout.ruleStart, layout.ruleY, layout.ruleEnd - layout.ruleStart, 1.0f));
}

void drawShadow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, int radius)
{
    juce::Path ellipse;
    ellipse.addEllipse (area);
    // Only the shadow is painted; the ellipse itself is not filled.
    juce::DropShadow (colour, radius, {}).drawForPath (g, ellipse);
}
