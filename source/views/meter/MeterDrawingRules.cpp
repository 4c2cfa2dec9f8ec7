/*
 * Turns meter levels into positions, angles and label text without drawing anything. The VU scale
 * is one shared table that vuNeedleTable interpolates, and vuPointAt can place the resulting angle
 * on screen. K offsets enter only the texts, so dbToY works on the plain level.
 */
#include "views/meter/MeterDrawingRules.h"

#include "look/text/TextRules.h"

#include <algorithm>
#include <cmath>

float dbToY (float levelDb, float top, float height) noexcept
{
    return top + juce::jlimit (0.0f, 1.0f, -levelDb / 60.0f) * height;
}

const std::array<VuScalePoint, 7>& vuScalePoints() noexcept
{
    static constexpr std::array<VuScalePoint, 7> points {{
        { -20.0f, -50.0f }, { -10.0f, -30.0f }, { -7.0f, -20.0f }, { -5.0f, -11.0f },
        { -3.0f, -1.0f },   { 0.0f, 14.0f },    { 3.0f, 40.0f },
    }};
    return points;
}

float vuNeedleTable (float vuDb) noexcept
{
    const auto& points = vuScalePoints();
    if (! (vuDb > points.front().db))      // NaN pins the needle at rest too
        return points.front().degrees;

    for (size_t i = 1; i < points.size(); ++i)
    {
        // The points must stay in rising dB order, as the first one at or above the level closes
        // the segment. For -6 dB that is -5, giving -20 + (1 / 2) * 9 = -15.5 degrees.
        if (points[i].db >= vuDb)
        {
            const auto& a = points[i - 1];
            const auto& b = points[i];
            return a.degrees + (vuDb - a.db) / (b.db - a.db) * (b.degrees - a.degrees);
        }
    }
    return points.back().degrees;
}

juce::Point<float> vuPointAt (juce::Point<float> pivot, float degrees, float radius) noexcept
{
    const float a = juce::degreesToRadians (degrees);
    // Screen y grows downwards, hence the subtracted cosine.
    return { pivot.x + radius * std::sin (a), pivot.y - radius * std::cos (a) };
}

juce::String vuTickLabel (float db)
{
    const int whole = juce::roundToInt (db);
    return whole > 0 ? "+" + juce::String (whole) : withMinusSign (juce::String (whole));
}

juce::String vuReferenceText (float vuRefDb)
{
    return withMinusSign ("0 VU = " + juce::String (juce::roundToInt (vuRefDb)) + " dBFS");
}

juce::String scaleMarkLabel (float markDb, float kOffsetDb)
{
    return withMinusSign (juce::String (juce::roundToInt (markDb + kOffsetDb)));
}

juce::String readoutHeaderText (float kOffsetDb)
{
    return kOffsetDb > 0.0f ? "dB K" : "dB";
}

juce::String readoutLevelText (float levelDb, float kOffsetDb)
{
    // Tested before the offset is added, so a level at the -60 floor reads as minus infinity on K
    // scales too.
    if (levelDb <= -59.5f)
        return withMinusSign ("-inf");
    return withMinusSign (fixedDecimals (levelDb + kOffsetDb, 1));
}

juce::String readoutDynamicsText (float peakDb, float rmsDb)
{
    return fixedDecimals (std::max (peakDb - rmsDb, 0.0f), 1);
}
