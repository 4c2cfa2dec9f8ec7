#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>

/** Where a knob sits and how far its arc runs. Angles in radians, 0 at twelve
    o'clock and growing clockwise, as the framework's rotary sliders use them. */
struct KnobGeometry
{
    float centreX = 0.0f, centreY = 0.0f, radius = 0.0f;
    float startAngle = 0.0f, endAngle = 0.0f;
    float valueAngle = 0.0f;
    float arcOrigin = 0.0f;
    juce::Colour arcColour;
    bool hasArc = false;

    /** Width of the track and the value arc. */
    float trackWidth() const noexcept  { return std::max (2.0f, 0.095f * radius); }

    /** Radius of the track and the value arc. */
    float arcRadius() const noexcept   { return std::max (4.0f, radius - 1.45f * trackWidth()); }

    /** Radius of the knob body. */
    float bodyRadius() const noexcept  { return std::max (3.0f, arcRadius() - 2.2f * trackWidth()); }

    /** The geometry of a rotary slider drawn as a knob in (x, y, width, height):
        position p in 0..1 over the rotary range a0..a1. A bipolar knob's arc starts
        at the middle angle, which the position neutral sits at. */
    static KnobGeometry forSlider (int x, int y, int width, int height,
                                   float p, float a0, float a1,
                                   bool bipolar, double neutral, juce::Colour arcColour) noexcept
    {
        KnobGeometry k;
        const auto innerW = (float) std::max (0, width - 4);
        const auto innerH = (float) std::max (0, height - 4);
        k.centreX = (float) x + 2.0f + innerW * 0.5f;
        k.centreY = (float) y + 2.0f + innerH * 0.5f;
        k.radius = std::min (innerW, innerH) * 0.5f - 0.5f;
        k.startAngle = a0;
        k.endAngle = a1;
        k.arcColour = arcColour;

        if (! bipolar)
        {
            k.arcOrigin = a0;
            k.valueAngle = a0 + p * (a1 - a0);
        }
        else
        {
            const auto middle = (a0 + a1) * 0.5f;
            const auto n = (float) neutral;
            k.arcOrigin = middle;

            if (neutral <= 0.001 || neutral >= 0.999)
                k.valueAngle = a0 + p * (a1 - a0);
            else if (p <= n)
                k.valueAngle = a0 + (middle - a0) * (p / n);
            else
                k.valueAngle = middle + (a1 - middle) * ((p - n) / (1.0f - n));
        }

        k.hasArc = std::abs (k.valueAngle - k.arcOrigin) > 0.001f;
        return k;
    }
};
