/*
 * Works out the colours, number texts and fill lengths of the glass controls from arguments alone,
 * without drawing or keeping state. A field's text passes through a fixed chain: valueFieldText
 * scales the value, formatFieldNumber turns it into digits, then the plus goes in front and
 * withMinusSign runs last on the finished text. The two pill colour functions apply the same hover
 * and pressed tests, so both ends of the gradient change together.
 */
#include "look/glass/GlassRules.h"

#include "look/Palette.h"
#include "look/text/TextRules.h"

#include <iomanip>
#include <locale>
#include <sstream>

juce::Colour glassFaintOutline()
{
    return juce::Colours::white.withAlpha (0.08f);
}

juce::Colour glassTextColour (bool enabled, bool highlighted)
{
    if (! enabled)
        return Palette::textDim;

    return highlighted ? Palette::textHi : Palette::text;
}

juce::Colour glassPillTopColour (GlassState state)
{
    const auto hover = state.highlighted && state.enabled;
    const juce::Colour top (hover ? 0xFF272A30u : 0xFF1B1E24u);
    return state.down && state.enabled ? top.darker (0.1f) : top;
}

juce::Colour glassPillBottomColour (GlassState state)
{
    const auto hover = state.highlighted && state.enabled;
    const juce::Colour bottom (hover ? 0xFF222428u : 0xFF15171Cu);
    return state.down && state.enabled ? bottom.darker (0.1f) : bottom;
}

juce::String formatFieldNumber (double value, int decimals)
{
    std::ostringstream out;
    // A new stream takes the global locale, which could bring a decimal comma or digit grouping.
    out.imbue (std::locale::classic());

    if (decimals > 0)
        out << std::fixed << std::setprecision (decimals) << value;
    else
        out << std::setprecision (6) << value;

    return juce::String (out.str());
}

juce::String valueFieldText (double sliderValue, int decimals, double scale, bool showPlus)
{
    auto shown = sliderValue * scale;

    if (shown == 0.0)
        shown = 0.0;   // a negative zero prints as zero, without a sign of its own

    auto text = formatFieldNumber (shown, decimals);

    if (showPlus && shown >= 0.0)
        text = "+" + text;

    return withMinusSign (text);
}

bool usesCapsStyle (const juce::String& text)
{
    // The letter test matters for texts such as "1/4", which equal their upper-case form without
    // having any capitals.
    return text == text.toUpperCase() && text.containsAnyOf ("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

float linearTrackFillLength (float x, float width, float thumbPosition)
{
    return juce::jlimit (0.0f, juce::jmax (0.0f, width), thumbPosition - x);
}
