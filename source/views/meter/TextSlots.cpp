#include "views/meter/TextSlots.h"

#include <cmath>
#include <memory>
#include <typeinfo>

bool TextSlots::movesByWholePixels (float x, float y) noexcept
{
    // The framework places a glyph at x in 1/256 px (cut off) or at the nearest whole x, and
    // at the nearest whole y, after the move is added in floats. Up to 4096 px away a float
    // keeps x to 1/4096 px: an x on that grid moves exactly, any other may move by up to
    // 1/8192 px, which must not carry it over a 1/256 step. And y must not sit on a half
    // pixel, where rounding to even depends on the move.
    const float steps = x * 256.0f;
    const bool onGrid = x * 4096.0f == std::round (x * 4096.0f);
    const bool xSafe = onGrid || std::abs (steps - std::round (steps)) > 0.035f;
    const float yFraction = y - std::floor (y);
    return xSafe && std::abs (yFraction - 0.5f) > 0.01f;
}

void TextSlots::makePicture (Slot& slot)
{
    slot.pictureMade = true;
    slot.layers.clear();

    const int numGlyphs = slot.glyphs.getNumGlyphs();
    for (int i = 0; i < numGlyphs; ++i)
    {
        const auto& glyph = slot.glyphs.getGlyph (i);
        if (! glyph.isWhitespace() && ! movesByWholePixels (glyph.getLeft(), glyph.getBaselineY()))
            return;
    }

    // Antialiasing reaches a pixel past the outlines; two more on every side to spare.
    const auto box = slot.glyphs.getBoundingBox (0, -1, true).getSmallestIntegerContainer().expanded (3);
    if (box.isEmpty())
        return;

    const int w = box.getWidth(), h = box.getHeight();
    juce::Image scratch (juce::Image::ARGB, w, h, true);
    std::vector<juce::Image> layerImages;
    std::vector<std::unique_ptr<juce::Image::BitmapData>> layerPixels;
    std::vector<juce::uint8> touches ((size_t) (w * h), 0);

    for (int i = 0; i < numGlyphs; ++i)
    {
        const auto& glyph = slot.glyphs.getGlyph (i);
        if (glyph.isWhitespace())
            continue;

        // The glyph alone, drawn as the whole text's draw draws it, at the same place
        // moved by whole pixels.
        scratch.clear (scratch.getBounds());
        {
            juce::Graphics sg (scratch);
            sg.setOrigin (-box.getPosition());
            sg.setColour (slot.colour);
            juce::GlyphArrangement one;
            one.addGlyph (glyph);
            one.draw (sg);
        }

        const juce::Image::BitmapData src (scratch, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const auto pixel = *reinterpret_cast<const juce::uint32*> (src.getPixelPointer (x, y));
                if (pixel == 0)   // blending nothing leaves a pixel as it was
                    continue;

                auto& k = touches[(size_t) (y * w + x)];
                if (k == 255)   // more glyphs on one pixel than layers are counted: glyphs it is
                    return;
                if ((size_t) k == layerImages.size())
                {
                    layerImages.emplace_back (juce::Image::ARGB, w, h, true);
                    layerPixels.push_back (std::make_unique<juce::Image::BitmapData> (layerImages.back(), juce::Image::BitmapData::readWrite));
                }
                *reinterpret_cast<juce::uint32*> (layerPixels[k]->getPixelPointer (x, y)) = pixel;
                ++k;
            }
    }

    // Each layer keeps only the box of its own pixels.
    layerPixels.clear();
    for (const auto& image : layerImages)
    {
        juce::Rectangle<int> ink;
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (*reinterpret_cast<const juce::uint32*> (data.getPixelPointer (x, y)) != 0)
                    ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });
        slot.layers.push_back ({ image.getClippedImage (ink).createCopy(), box.getPosition() + ink.getPosition() });
    }
}

void TextSlots::draw (juce::Graphics& g, const juce::String& text, const juce::Font& font,
                      juce::Rectangle<float> area, juce::Justification justification, juce::Colour colour)
{
    if (text.isEmpty())
        return;

    g.setColour (colour);
    if (next >= slots.size())   // more texts than slots: the framework's own path
    {
        g.setFont (font);
        g.drawText (text, area, justification, false);
        return;
    }

    auto& slot = slots[next++];
    if (! slot.valid || slot.text != text || slot.area != area || slot.justification != justification || ! (slot.font == font))
    {
        slot.text = text;
        slot.font = font;
        slot.area = area;
        slot.justification = justification;
        slot.glyphs.clear();
        slot.glyphs.addCurtailedLineOfText (font, text, 0.0f, 0.0f, area.getWidth(), false);
        slot.glyphs.justifyGlyphs (0, slot.glyphs.getNumGlyphs(), area.getX(), area.getY(),
                                   area.getWidth(), area.getHeight(), justification);
        slot.valid = true;
        slot.paintsAlike = 0;
        slot.pictureMade = false;
        slot.layers.clear();
    }
    if (slot.colour != colour)
    {
        slot.colour = colour;
        slot.paintsAlike = 0;
        slot.pictureMade = false;
        slot.layers.clear();
    }

    if (! g.getInternalContext().clipRegionIntersects (area.getSmallestIntegerContainer()))
        return;

    // A text drawn alike on the last paints is likely to stay: it goes as its picture,
    // in the framework's own software renderer at whole-pixel scaling (a renderer that draws
    // glyphs in its own way gets glyphs).
    auto& context = g.getInternalContext();
    const bool wholePixels = typeid (context) == typeid (juce::LowLevelGraphicsSoftwareRenderer)
                          && context.getPhysicalPixelScaleFactor() == 1.0f;
    if (wholePixels && slot.paintsAlike >= paintsBeforePicture && ! slot.pictureMade)
        makePicture (slot);

    if (wholePixels && ! slot.layers.empty())
    {
        g.setOpacity (1.0f);   // an image is drawn at the opacity of the context's colour
        for (const auto& layer : slot.layers)
            g.drawImageAt (layer.image, layer.topLeft.x, layer.topLeft.y);
        g.setColour (colour);
        return;
    }

    slot.glyphs.draw (g);
    slot.paintsAlike = std::min (slot.paintsAlike + 1, paintsBeforePicture);
}
