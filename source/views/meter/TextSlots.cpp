#include "views/meter/TextSlots.h"

void TextSlots::draw (juce::Graphics& g, const juce::String& text, const juce::Font& font,
                      juce::Rectangle<float> area, juce::Justification justification)
{
    if (text.isEmpty())
        return;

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
    }

    if (g.getInternalContext().clipRegionIntersects (area.getSmallestIntegerContainer()))
        slot.glyphs.draw (g);
}
