/*
 * Draws an on/off switch as a button whose own toggle state is the value shown. paintButton takes
 * the track and thumb rectangles from geometry for the current size and state, fills the track,
 * then hands the thumb to drawToggleSwitch, a free function that needs no button. Nothing is
 * cached, so a change of size or state needs no more than a repaint.
 */
#include "look/widgets/ToggleSwitch.h"

#include "look/Palette.h"

#include <algorithm>
#include <cmath>

ToggleSwitch::ToggleSwitch()
    : juce::Button ({})
{
    setClickingTogglesState (true);
}

ToggleSwitch::Geometry ToggleSwitch::geometry (float width, float height, bool on)
{
    const auto w = std::max (0.0f, std::min (width, 34.0f));
    const auto h = std::max (0.0f, std::min (height, 18.0f));
    const auto left = (width - w) * 0.5f;
    const auto top = (height - h) * 0.5f;
    const auto t = std::floor (0.62f * h);

    Geometry geo;
    geo.track = { left, top + (h - t) * 0.5f, w, t };
    geo.trackCorner = t * 0.5f;

    // A switch smaller than the thumb's margins has a thumb of no size rather than a negative one.
    const auto d = std::max (0.0f, on ? h - 2.0f : h - 5.0f);
    // At 34 x 18 the thumb is 16 wide and starts at 17 when on, 1 pixel short of the right end;
    // when off it is 13 wide and starts at 2.5.
    const auto thumbLeft = on ? left + w - d - 1.0f : left + 2.5f;
    geo.thumb = { thumbLeft, top + h * 0.5f - d * 0.5f, d, d };
    return geo;
}

void ToggleSwitch::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto on = getToggleState();
    const auto geo = geometry ((float) getWidth(), (float) getHeight(), on);
    const auto& track = geo.track;

    if (on)
    {
        g.setColour (Palette::accent);
        g.fillRoundedRectangle (track, geo.trackCorner);
    }
    else
    {
        g.setColour (Palette::surfaceRaised.withAlpha (0.3f));
        g.fillRoundedRectangle (track, geo.trackCorner);
        g.setColour (Palette::surfaceRaised.withAlpha (0.85f));
        // The outline is inset by half its width so that the 1 pixel stroke stays inside the
        // track.
        g.drawRoundedRectangle ({ track.getX() + 0.5f, track.getY() + 0.5f,
                                  std::max (0.0f, track.getWidth() - 1.0f), std::max (0.0f, track.getHeight() - 1.0f) },
                                geo.trackCorner, 1.0f);
    }

    drawToggleSwitch (g, geo.thumb, on, shouldDrawButtonAsHighlighted);
}

void drawToggleSwitch (juce::Graphics& g, juce::Rectangle<float> thumb, bool on, bool highlighted)
{
    const auto x = thumb.getX(), y = thumb.getY(), d = thumb.getWidth();
    const auto c = thumb.getCentre();

    if (on)
    {
        // Widest circle first: the alphas 0.075, 0.15 and 0.225 pile up inwards, so the glow is
        // strongest at the thumb's rim.
        for (int i = 3; i >= 1; --i)
        {
            const auto r = d * 0.5f + 1.125f * (float) i;
            g.setColour (Palette::accent.withAlpha ((1.0f - 0.25f * (float) i) * 0.3f));
            g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
        }
    }

    if (highlighted)
    {
        g.setColour (Palette::text.withAlpha (0.18f));
        g.drawEllipse (x - 2.0f, y - 2.0f, d + 4.0f, d + 4.0f, 1.2f);
    }

    g.setColour (Palette::background.withAlpha (0.55f));
    g.fillEllipse (x - 0.6f, y + 0.4f, d + 1.2f, d + 1.2f);

    g.setColour (on ? juce::Colours::white : Palette::textDim.brighter (0.1f));
    g.fillEllipse (thumb);
}
