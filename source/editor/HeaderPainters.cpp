/*
 * Paints the window's background, bars, panel frames and brand mark into a given rectangle, and
 * words the status text for a sample rate. The bar and panel painters work in one order: a
 * vertical gradient fill, a one-pixel highlight just under the top edge, then a translucent white
 * outline over both. Colours and fills set on the graphics context stay set afterwards, except in
 * the background painter, which restores the context.
 */
#include "editor/HeaderPainters.h"

#include <cmath>

namespace
{
    void topHighlight (juce::Graphics& g, juce::Rectangle<float> a, float inset, juce::uint8 alpha)
    {
        // An area no wider than twice the inset has no straight top edge left between its corners,
        // so it gets no highlight rather than a negative width.
        if (a.getX() + inset < a.getRight() - inset)
        {
            g.setColour (juce::Colours::white.withAlpha (alpha));
            // The row is rounded to a whole coordinate so the line isn't smeared over two rows
            // when the area starts at a fraction.
            g.fillRect (a.getX() + inset, (float) juce::roundToInt (a.getY() + 1), a.getWidth() - 2 * inset, 1.0f);
        }
    }

    void outline (juce::Graphics& g, juce::Rectangle<float> a, float corner, juce::uint8 alpha)
    {
        g.setColour (juce::Colours::white.withAlpha (alpha));
        // A one-pixel stroke is centred on its path; half a pixel in and one pixel smaller keeps
        // it inside the area, and the lower limit of 0 covers areas under one pixel.
        g.drawRoundedRectangle (a.getX() + 0.5f, a.getY() + 0.5f, std::max (a.getWidth() - 1, 0.0f),
                                std::max (a.getHeight() - 1, 0.0f), corner, 1.0f);
    }
}

void drawHeaderBackground (juce::Graphics& g, juce::Rectangle<float> a)
{
    const juce::Point<float> c (a.getX() + a.getWidth() / 2, a.getY() - 0.12f * a.getHeight());
    const float squash = 32.0f / 65.0f;

    juce::ColourGradient gradient (juce::Colour (0xFF0E1015), c, juce::Colour (0xFF030406), { c.x + 1300, c.y }, true);
    gradient.addColour (0.55, juce::Colour (0xFF07080B));

    juce::Graphics::ScopedSaveState save (g);
    // Squashes the circular gradient into an ellipse around its centre, which stays put: 1300
    // across, but 1300 * 32 / 65 = 640 down. Whatever is filled from here on must be given in
    // coordinates from before the squash.
    g.addTransform (juce::AffineTransform::scale (1.0f, squash, c.x, c.y));
    g.setGradientFill (gradient);

    // The area's top and bottom mapped back through the squash, with a margin.
    const float top = c.y + (a.getY() - c.y) / squash - 2;
    const float bottom = c.y + (a.getBottom() - c.y) / squash + 2;
    g.fillRect (juce::Rectangle<float> (a.getX() - 2, top, a.getWidth() + 4, bottom - top));
}

void drawBarBackground (juce::Graphics& g, juce::Rectangle<float> a, float r)
{
    juce::Path shape;
    shape.addRoundedRectangle (a, r);
    // Goes first, because the bar's fill is translucent and has to lie over the shadow.
    juce::DropShadow (juce::Colour (0x73000000), 30, { 0, 12 }).drawForPath (g, shape);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xD614161B), a.getX(), a.getY(),
                                             juce::Colour (0xEB0A0B0E), a.getX(), a.getBottom(), false));
    g.fillPath (shape);
    topHighlight (g, a, r, 0x17);
    outline (g, a, r, 0x12);
}

void drawPanelFrame (juce::Graphics& g, juce::Rectangle<float> a)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF121419), a.getX(), a.getY(),
                                             juce::Colour (0xFF0D0F13), a.getX(), a.getBottom(), false));
    g.fillRoundedRectangle (a, 10.0f);
    topHighlight (g, a, 10.0f, 0x14);
    outline (g, a, 10.0f, 0x13);
}

void drawBrandMark (juce::Graphics& g, juce::Rectangle<float> a)
{
    // The mark is drawn on a grid 24 wide and 22 high; the smaller ratio keeps its proportions. An
    // area of 48 x 22 gives s = 1, with the mark centred and 12 spare on each side.
    const float s = std::min (a.getHeight() / 22.0f, a.getWidth() / 24.0f);
    const float ox = a.getCentreX() - 12 * s, oy = a.getCentreY() - 11 * s;
    auto at = [&] (float gx, float gy) { return juce::Point<float> (ox + s * gx, oy + s * gy); };
    const juce::Colour ink (0xFFF2F4F7);

    juce::Path triangle;
    triangle.addTriangle (at (8, 3), at (1.5f, 19), at (14.5f, 19));
    g.setColour (ink);
    g.strokePath (triangle, juce::PathStrokeType (1.6f * s, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.drawLine ({ at (0, 11.5f), at (6.2f, 11) }, 1.4f * s);

    const juce::uint32 colours[] { 0xFFFF9F43, 0xFF2AD6C6, 0xFF54D6FF, 0xFFA98BFF, 0xFFDC73F2 };
    for (int i = 0; i < 5; ++i)
    {
        g.setColour (juce::Colour (colours[i]));
        // The five rays share one start and fan out to grid heights 6.5, 8.9, 11.3, 13.7 and 16.1.
        g.drawLine ({ at (10.6f, 11.2f), at (23, 6.5f + 2.4f * (float) i) }, 1.5f * s);
    }
}

juce::String statusTextForRate (double rate)
{
    const double khz = rate / 1000.0;
    // 44100 leaves a remainder of 100 and reads "44.1"; 47999.9 leaves 999.9, rounds to "48.0" and
    // loses its ending below.
    auto number = std::fmod (rate, 1000.0) > 1.0 ? juce::String (khz, 1) : juce::String (khz);
    if (number.endsWith (".0"))
        number = number.dropLastCharacters (2);   // whole kilohertz read "48", not "48.0"
    // The middle dot is not ASCII, so its bytes must be passed as UTF-8 explicitly.
    return number + " kHz" + juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 ")) + "BS.1770-4";
}
