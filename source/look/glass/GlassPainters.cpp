/*
 * Paints the glass controls straight onto a graphics context. The entry points for buttons, combo
 * boxes and value fields read the properties set on the control, pick a variant and hand over to
 * shared painters: drawGlassPill lays the body under buttons and two of the combo box kinds,
 * drawGlassField the dark well under fields. The knob and track painters take ready positions
 * instead. Only three text styles are kept between calls. Painters leave the context's colour and
 * font changed, so each step sets what it needs before drawing, and later steps cover earlier
 * ones.
 */
#include "look/glass/GlassPainters.h"

#include "look/Palette.h"
#include "look/glass/GlassFieldLayout.h"
#include "look/glass/GlassProperties.h"
#include "look/glass/GlassRules.h"
#include "look/glass/PresetBoxLayout.h"
#include "look/text/FontShim.h"
#include "look/text/MakeFont.h"
#include "look/text/TextRules.h"
#include "look/text/TextStyles.h"

#include <cmath>

namespace
{
    // Styles of single captions: the field caption, the preset box's tag and name.
    const TextStyle& fieldCaptionStyle()
    {
        // Built on the first call and kept for the life of the process, so the returned reference
        // stays valid and repaints do not build it again.
        static const TextStyle style { FontFace::uiSemiBold, 10.5f, 14.0f, 0.10f, Palette::textDim, true };
        return style;
    }

    const TextStyle& presetTagStyle()
    {
        static const TextStyle style { FontFace::uiSemiBold, 10.5f, 14.0f, 0.14f, Palette::textDim, true };
        return style;
    }

    const TextStyle& presetNameStyle()
    {
        static const TextStyle style { FontFace::uiMedium, 14.0f, 18.0f, 0.0f, Palette::textHi, false };
        return style;
    }

    // Shrinks an area so that a stroke stays inside it. A stroke is centred on its line, so a 1 px
    // outline needs an inset of 0.5: for an area from 0 to 100 the line runs at 0.5 and 99.5 and
    // covers 0 to 1 and 99 to 100. The sizes stop at zero for areas smaller than twice the inset.
    juce::Rectangle<float> outlineRect (juce::Rectangle<float> area, float inset)
    {
        return { area.getX() + inset, area.getY() + inset,
                 std::max (0.0f, area.getWidth() - 2.0f * inset),
                 std::max (0.0f, area.getHeight() - 2.0f * inset) };
    }

    void strokeChevron (juce::Graphics& g, float x0, float y0, float x1, float y1, float x2, float y2)
    {
        juce::Path p;
        p.startNewSubPath (x0, y0);
        p.lineTo (x1, y1);
        p.lineTo (x2, y2);
        g.strokePath (p, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

void drawGlassPill (juce::Graphics& g, juce::Rectangle<float> area, GlassState state,
                    float cornerRadius, juce::Colour outline)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto c = cornerRadius;

    // Both gradient points share the same x, so the colour changes only from top to bottom.
    g.setGradientFill (juce::ColourGradient (glassPillTopColour (state), x, y,
                                             glassPillBottomColour (state), x, y + h, false));
    g.fillRoundedRectangle (area, c);

    // The light line along the top spans only the straight part between the corners, so a pill no
    // wider than two radii gets none. With a radius of 7 and a width of 40 it starts at x + 7 and
    // is 26 long. Rounding its y keeps the 1 px line from blurring over two rows.
    if (x + c < x + w - c)
    {
        g.setColour (juce::Colours::white.withAlpha (0.05f));
        g.fillRect (juce::Rectangle<float> (x + c, std::round (y + 1.0f), w - 2.0f * c, 1.0f));
    }

    g.setColour (outline);
    g.drawRoundedRectangle (outlineRect (area, 0.5f), c, 1.0f);
}

void drawGlassButton (juce::Graphics& g, juce::Rectangle<float> area, bool on,
                      juce::Colour colour, GlassState state)
{
    drawGlassPill (g, area, state, glassCornerRadius, on ? colour.withAlpha (0.7f) : glassFaintOutline());

    // The second ring sits directly inside the outline: the pill's stroke covers the outermost
    // pixel, and an inset of 1.5 covers the next one.
    if (on)
    {
        g.setColour (colour.withAlpha (0.25f));
        g.drawRoundedRectangle (outlineRect (area, 1.5f), 6.0f, 1.0f);
    }
}

void drawGlassLabelPill (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text,
                         const juce::Font& font, bool on, juce::Colour dotColour, GlassState state)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    // A disabled pill shows no lit dot even when its toggle is on, so the state of a disabled
    // button is not visible here.
    const auto lit = on && state.enabled;

    drawGlassPill (g, area, state, glassCornerRadius, lit ? dotColour.withAlpha (0.75f) : glassFaintOutline());

    if (lit)
    {
        juce::Path dot;
        dot.addEllipse (x + 10.0f, y + h * 0.5f - 3.0f, 6.0f, 6.0f);
        // The glow is drawn first so that the solid dot lies on top of it.
        juce::DropShadow (dotColour, 6, {}).drawForPath (g, dot);
        g.setColour (dotColour);
        g.fillPath (dot);
    }
    else
    {
        g.setColour (Palette::textDim);
        // The ring's 5 px circle plus its 1 px stroke fills x + 10 to x + 16, the same 6 px as the
        // lit dot, so switching does not shift anything.
        g.drawEllipse (x + 10.5f, y + h * 0.5f - 2.5f, 5.0f, 5.0f, 1.0f);
    }

    // A disabled pill reads as disabled: its text is dimmed like every glass text.
    const auto textColour = ! state.enabled ? Palette::textDim
                          : (lit || state.highlighted) ? Palette::textHi
                                                       : Palette::text;
    g.setColour (textColour);
    g.setFont (font);
    // The text starts 6 px after the dot and stops 7 px before the right edge. A minimum scale of
    // 1 forbids squeezing the letters, so a text that is too long is shortened instead.
    g.drawFittedText (text,
                      juce::Rectangle<float> (x + 22.0f, y, std::max (0.0f, w - 29.0f), h).toNearestInt(),
                      juce::Justification::centredLeft, 1, 1.0f);
}

void drawComboArrow (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    // The arrow is 7 wide and ends 8 before the right edge: in an area from 0 to 100 it covers 85
    // to 92. The plain combo box relies on this when it ends its text at 85.
    const auto r = area.getRight() - 8.0f;
    const auto m = area.getY() + area.getHeight() * 0.5f - 2.0f;

    juce::Path arrow;
    arrow.addTriangle (r - 7.0f, m, r, m, r - 3.5f, m + 4.5f);
    g.setColour (colour);
    g.fillPath (arrow);
}

void drawIcon (juce::Graphics& g, juce::Rectangle<float> area, IconGlyph glyph, juce::Colour colour)
{
    const auto cx = area.getCentreX(), cy = area.getCentreY();
    g.setColour (colour);

    switch (glyph)
    {
        case IconGlyph::prev:
            strokeChevron (g, cx + 2.0f, cy - 4.0f, cx - 2.0f, cy, cx + 2.0f, cy + 4.0f);
            break;

        case IconGlyph::next:
            strokeChevron (g, cx - 2.0f, cy - 4.0f, cx + 2.0f, cy, cx - 2.0f, cy + 4.0f);
            break;

        case IconGlyph::mini:
            g.drawRoundedRectangle (cx - 6.3f, cy - 5.3f, 12.6f, 10.6f, 2.0f, 1.3f);
            g.fillRoundedRectangle (cx, cy, 5.0f, 4.0f, 1.0f);
            break;

        case IconGlyph::gear:
        {
            g.drawEllipse (cx - 2.2f, cy - 2.2f, 4.4f, 4.4f, 1.4f);

            juce::Path teeth;
            // Eight teeth stand 45 degrees apart, each a short spoke from radius 4.2 to 6.
            // Starting a new sub-path for each one keeps the spokes from being joined to each
            // other.
            for (int k = 0; k < 8; ++k)
            {
                const auto a = (float) k * juce::MathConstants<float>::pi / 4.0f;
                teeth.startNewSubPath (cx + 4.2f * std::cos (a), cy + 4.2f * std::sin (a));
                teeth.lineTo (cx + 6.0f * std::cos (a), cy + 6.0f * std::sin (a));
            }
            g.strokePath (teeth, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            break;
        }

        case IconGlyph::phones:
        {
            const auto x0 = cx - 7.0f, y0 = cy - 6.0f;
            juce::Path band;
            band.startNewSubPath (x0 + 2.0f, y0 + 9.0f);
            band.lineTo (x0 + 2.0f, y0 + 7.0f);
            // Angles run clockwise from the top, so the arc goes from the left side over the top
            // to the right. The last argument continues the current sub-path, which makes the two
            // straight ends and the arc one unbroken band.
            band.addCentredArc (x0 + 7.0f, y0 + 7.0f, 5.0f, 5.0f, 0.0f,
                                -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi, false);
            band.lineTo (x0 + 12.0f, y0 + 9.0f);
            g.strokePath (band, juce::PathStrokeType (1.4f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
            g.fillRoundedRectangle (x0 + 1.0f, y0 + 7.5f, 3.0f, 4.0f, 1.0f);
            g.fillRoundedRectangle (x0 + 10.0f, y0 + 7.5f, 3.0f, 4.0f, 1.0f);
            break;
        }

        // The default shares this case, so a glyph value without a drawing of its own shows a
        // question mark.
        case IconGlyph::help:
        default:
            g.setFont (makeFont (TextStyles::buttonText));
            g.drawText ("?", area, juce::Justification::centred, false);
            break;
    }
}

void drawGlassField (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& caption,
                     const juce::String& value, const juce::String& unit, bool bright)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth();

    g.setColour (juce::Colour (0xFF040507u));
    g.fillRoundedRectangle (area, glassCornerRadius);

    {
        // The shadow strip is a plain rectangle, so it is clipped to the rounded well or it would
        // show outside the corners. The saved state ends with this block and lifts the clip before
        // the outline and texts are drawn.
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path well;
        well.addRoundedRectangle (area, glassCornerRadius);
        g.reduceClipRegion (well);
        g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.6f), x, y,
                                                 juce::Colours::transparentBlack, x, y + 5.0f, false));
        g.fillRect (juce::Rectangle<float> (x, y, w, 5.0f));
    }

    g.setColour (juce::Colours::white.withAlpha (0.04f));
    g.drawRoundedRectangle (outlineRect (area, 0.5f), glassCornerRadius, 1.0f);

    const auto captionFont = makeFont (fieldCaptionStyle());
    const auto valueFont = makeFont (TextStyles::readout);
    const auto unitFont = makeFont (TextStyles::axisLabel);

    // The widths must be measured with the same fonts that draw the texts below. For a caption
    // 20.3 wide and a value 30 wide in a field at x = 0, the caption starts at 9 and takes 22, the
    // value starts at 37 and the unit at 72.
    const auto layout = GlassFieldLayout::compute (area,
                                                   caption.isNotEmpty(), FontShim::textWidth (captionFont, caption),
                                                   FontShim::textWidth (valueFont, value),
                                                   unit.isNotEmpty(), FontShim::textWidth (unitFont, unit));

    if (layout.caption.getWidth() > 0.0f)
    {
        g.setColour (Palette::textDim);
        g.setFont (captionFont);
        g.drawText (caption, layout.caption, juce::Justification::centredLeft, false);
    }

    // Only the value follows the bright flag; caption and unit are dim in either case.
    g.setColour (bright ? Palette::textHi : Palette::textDim);
    g.setFont (valueFont);
    g.drawText (value, layout.value, juce::Justification::centredLeft, false);

    if (layout.unit.getWidth() > 0.0f)
    {
        g.setColour (Palette::textDim);
        g.setFont (unitFont);
        g.drawText (unit, layout.unit, juce::Justification::centredLeft, false);
    }
}

void drawGlassButtonBackground (juce::Graphics& g, juce::Button& button, bool highlighted, bool down)
{
    const auto& props = button.getProperties();
    const auto enabled = button.isEnabled();
    const GlassState state { highlighted, down, enabled };
    // Serves the icon and plain kinds and the headphone glyph; the label pill works out its own
    // text colour.
    const auto textColour = glassTextColour (enabled, highlighted);
    const auto area = button.getLocalBounds().toFloat();
    const auto w = area.getWidth(), h = area.getHeight();

    switch (GlassProperties::buttonKind (props))
    {
        case GlassProperties::ButtonKind::icon:
            drawGlassPill (g, area, state, glassCornerRadius, glassFaintOutline());
            drawIcon (g, area, GlassProperties::iconGlyph (props), textColour);
            return;

        case GlassProperties::ButtonKind::pill:
        {
            const auto on = button.getToggleState();
            drawGlassLabelPill (g, area, button.getButtonText().toUpperCase(), makeFont (TextStyles::buttonCaps),
                                on, Palette::accent, state);

            if (GlassProperties::hasPhones (props))
            {
                // The glyph is centred in a strip that ends 2 px before the right edge: for a
                // width of 100 the strip covers 74 to 98. The pill's text area does not make room
                // for it, so long labels can reach the strip.
                const auto iconWidth = std::min (w, 24.0f);
                drawIcon (g, { w - iconWidth - 2.0f, 0.0f, iconWidth, h }, IconGlyph::phones,
                          on && enabled ? Palette::textHi : textColour);
            }
            return;
        }

        case GlassProperties::ButtonKind::plain:
        {
            const auto text = button.getButtonText();
            drawGlassButton (g, area, button.getToggleState(), Palette::accent, state);
            g.setColour (textColour);
            g.setFont (makeFont (usesCapsStyle (text) ? TextStyles::buttonCaps : TextStyles::buttonText));
            g.drawFittedText (text, juce::Rectangle<float> (6.0f, 0.0f, std::max (0.0f, w - 12.0f), h).toNearestInt(),
                              juce::Justification::centred, 1, 1.0f);
            return;
        }
    }
}

void drawGlassComboBox (juce::Graphics& g, juce::ComboBox& box, bool buttonDown)
{
    const auto& props = box.getProperties();
    auto text = box.getText();

    // The placeholder has to be chosen here, since the look's callback for an empty selection
    // draws nothing.
    if (text.isEmpty())
        text = box.getTextWhenNothingSelected();

    const auto enabled = box.isEnabled();
    // Passing true also counts the mouse being over a child component of the box.
    const GlassState state { box.isMouseOver (true), buttonDown, enabled };
    const auto area = box.getLocalBounds().toFloat();
    const auto w = area.getWidth(), h = area.getHeight();

    switch (GlassProperties::comboKind (props))
    {
        case GlassProperties::ComboKind::field:
            // The field kind has no hover or pressed look; only the enabled flag reaches it, as
            // the brightness of the value.
            drawGlassField (g, area, GlassProperties::caption (props), text, GlassProperties::unitText (props), enabled);
            return;

        case GlassProperties::ComboKind::preset:
        {
            drawGlassPill (g, area, state, glassCornerRadius, glassFaintOutline());

            const auto tag = GlassProperties::presetTag (props);
            const auto tagFont = makeFont (presetTagStyle());
            // The tag is measured with its drawing font, since the layout places both tag and name
            // from that width.
            const auto layout = PresetBoxLayout::compute (w, h, FontShim::textWidth (tagFont, tag));

            g.setColour (Palette::textDim);
            g.setFont (tagFont);
            g.drawText (tag, layout.tag, juce::Justification::centredRight, false);

            g.setColour (Palette::textHi);
            g.setFont (makeFont (presetNameStyle()));
            // A long preset name may be squeezed to 85 percent of its width before it is
            // shortened.
            g.drawFittedText (text, layout.name, juce::Justification::centredLeft, 1, 0.85f);
            return;
        }

        case GlassProperties::ComboKind::plain:
        {
            const auto font = makeFont (hasLetters (text) ? TextStyles::fieldText : TextStyles::readout);
            drawGlassPill (g, area, state, glassCornerRadius, glassFaintOutline());
            drawComboArrow (g, area, Palette::textDim);
            g.setColour (enabled ? Palette::textHi : Palette::textDim);
            g.setFont (font);
            // The minus sign is changed only in the drawn text, not in the box. The text runs from
            // 9 to 15 px before the right edge, where the arrow begins, and its width stops at
            // zero for boxes narrower than 24.
            g.drawFittedText (withMinusSign (text),
                              juce::Rectangle<float> (9.0f, 0.0f, std::max (0.0f, std::max (0.0f, w - 9.0f) - 15.0f), h)
                                  .toNearestInt(),
                              juce::Justification::centredLeft, 1, 11.0f / 12.0f);
            return;
        }
    }
}

void drawGlassValueField (juce::Graphics& g, juce::Slider& slider)
{
    const auto& props = slider.getProperties();
    // The text is built from the slider's value and properties, so a text function set on the
    // slider itself has no effect here, unlike on a linear slider.
    const auto text = valueFieldText (slider.getValue(),
                                      GlassProperties::decimalPlaces (props),
                                      GlassProperties::valueScale (props),
                                      GlassProperties::isSigned (props));

    drawGlassField (g, slider.getLocalBounds().toFloat(), GlassProperties::caption (props), text,
                    GlassProperties::unitText (props), slider.isEnabled());
}

void drawKnob (juce::Graphics& g, const KnobGeometry& knob)
{
    const auto cx = knob.centreX, cy = knob.centreY;
    const auto t = knob.trackWidth();
    const auto arcR = knob.arcRadius();
    const auto k = knob.bodyRadius();

    // Strokes part of the knob's ring; angles are in radians, clockwise from the top. The track,
    // glow and value arc share it, so they stay on one radius and differ only in width and colour.
    auto strokeArc = [&] (float from, float to, float width)
    {
        juce::Path arc;
        arc.addCentredArc (cx, cy, arcR, arcR, 0.0f, from, to, true);
        g.strokePath (arc, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    };

    g.setColour (Palette::surfaceRaised);
    strokeArc (knob.startAngle, knob.endAngle, t);

    g.setColour (Palette::surface.brighter (0.1f));
    g.fillEllipse (cx - k, cy - k, 2.0f * k, 2.0f * k);
    g.setColour (Palette::line);
    g.drawEllipse (cx - k, cy - k, 2.0f * k, 2.0f * k, 1.0f);

    if (knob.hasArc)
    {
        // The value can lie on either side of the origin, as on a bipolar knob. Ordering the two
        // angles gives the same arc in both cases: origin 0 and value -1 run from -1 to 0.
        const auto from = std::min (knob.valueAngle, knob.arcOrigin);
        const auto to = std::max (knob.valueAngle, knob.arcOrigin);

        // The glow is three see-through arcs, widest and faintest first: alpha 0.04 at 2.95 times
        // the track width, 0.08 at 2.3 and 0.12 at 1.65. Their overlap makes it brighter towards
        // the middle, and the solid arc then covers the centre.
        for (int i = 3; i >= 1; --i)
        {
            g.setColour (knob.arcColour.withAlpha ((1.0f - 0.25f * (float) i) * 0.16f));
            strokeArc (from, to, t * (1.0f + 0.65f * (float) i));
        }

        g.setColour (knob.arcColour);
        strokeArc (from, to, t);
    }

    // Sine gives x and minus cosine gives y, because angle 0 points up while y grows downwards. At
    // angle 0 the pointer runs from 0.4 to 0.9 of the body radius straight above the centre.
    const auto s = std::sin (knob.valueAngle), c = std::cos (knob.valueAngle);
    g.setColour (knob.hasArc ? knob.arcColour.brighter (0.35f) : Palette::text);
    g.drawLine (cx + 0.4f * k * s, cy - 0.4f * k * c, cx + 0.9f * k * s, cy - 0.9f * k * c,
                std::max (1.8f, 0.85f * t));
}

void drawLinearTrack (juce::Graphics& g, juce::Rectangle<float> area, float thumbPosition)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    g.setColour (Palette::background.brighter (0.04f));
    g.fillRoundedRectangle (area, 4.0f);

    const auto fill = linearTrackFillLength (x, w, thumbPosition);

    // A fill of 1 px or less is left out, so a slider at its minimum shows an empty track.
    if (fill > 1.0f)
    {
        g.setColour (Palette::accent.withAlpha (0.85f));
        g.fillRoundedRectangle (x, y, fill, h, 4.0f);
        g.setColour (Palette::accent.brighter (0.3f));
        // The bright edge lies inside the end of the fill: a fill of 50 from x = 0 has it at 48.5
        // to 50. It stays 1 px off the top and bottom, where the outline runs.
        g.fillRect (juce::Rectangle<float> (x + fill - 1.5f, y + 1.0f, 1.5f, h - 2.0f));
    }

    g.setColour (Palette::line);
    g.drawRoundedRectangle (outlineRect (area, 0.5f), 4.0f, 1.0f);
}
