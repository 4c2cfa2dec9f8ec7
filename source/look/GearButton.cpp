#include "GearButton.h"

#include "GlassPainters.h"
#include "GlassRules.h"
#include "Palette.h"

GearButton::GearButton()
    : juce::Button ({})
{
}

void GearButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto area = getLocalBounds().toFloat();
    drawGlassPill (g, area, { shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown, isEnabled() },
                   glassCornerRadius, glassFaintOutline());

    // The glyph keeps its colour when the button is disabled; only hover brightens it.
    drawIcon (g, area, IconGlyph::gear, shouldDrawButtonAsHighlighted ? Palette::textHi : Palette::text);
}
