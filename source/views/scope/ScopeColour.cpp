/*
 * Turns the low, mid and high band levels of a stretch of signal into one colour. A loudness
 * running from 0 towards 1, taken from the strongest band, drives three of the modes; the default
 * case mixes the bands into red, green and blue directly.
 */
#include "views/scope/ScopeColour.h"

#include "look/panels/ColourMaps.h"

#include <algorithm>
#include <cmath>

float scopeSpectralPosition (float low, float mid, float high) noexcept
{
    // The tiny term keeps silence from dividing by zero and gives position 0; three equal levels
    // give 1.53 / 3 = 0.51.
    const float p = (0.18f * low + 0.5f * mid + 0.85f * high) / (low + mid + high + 1e-9f);
    return std::clamp (p, 0.0f, 1.0f);
}

juce::Colour columnColour (const ScopeColourSettings& settings, float low, float mid, float high) noexcept
{
    const float peak = std::max ({ low, mid, high, 0.0f });
    const float e = std::exp (-settings.brightness * std::pow (peak, 0.6f));
    const float loudness = 1.0f - e;

    switch (settings.mode)
    {
        case scopeColourStatic:
            return settings.flat.withAlpha (1.0f).withMultipliedBrightness (0.25f + 0.75f * loudness);

        case scopeColourMap:
            return colourMapColour (loudness, settings.map, 1.0f);

        case scopeColourSpectral:
            return spectralColour (scopeSpectralPosition (low, mid, high), 1.0f)
                       .withMultipliedSaturation (1.4f)
                       .withMultipliedBrightness (0.45f + 0.55f * loudness);

        default:
        {
            const float l = std::pow (std::max (low, 0.0f), 0.6f) * settings.brightness;
            const float m = std::pow (std::max (mid, 0.0f), 0.6f) * settings.brightness;
            const float h = std::pow (std::max (high, 0.0f), 0.6f) * settings.brightness;
            // A share of the high band goes into red and green too, so h = 1 alone gives about
            // 0.18, 0.18, 0.63.
            return juce::Colour::fromFloatRGBA (1.0f - std::exp (-(l + 0.196f * h)),
                                                1.0f - std::exp (-(m + 0.196f * h)),
                                                1.0f - std::exp (-h),
                                                1.0f);
        }
    }
}
