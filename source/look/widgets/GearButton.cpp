#include "look/widgets/GearButton.h"

#include "look/Palette.h"
#include "look/glass/GlassPainters.h"
#include "look/glass/GlassRules.h"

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
