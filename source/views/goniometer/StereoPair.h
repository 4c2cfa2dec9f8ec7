#pragma once

#include <cmath>

/** One left/right sample pair as the goniometer sees it, after the display gain:
    mid M = (r + l) x 0.70711 up, side S = (r - l) x 0.70711 across, and the pair's
    magnitude sqrt(l^2 + r^2). Its stereo angle atan2(S, M) is 0 straight up for equal
    positive samples and grows clockwise: +45 degrees for the right channel alone,
    -45 for the left alone, +-90 for opposite samples of equal size, 180 for equal
    negative ones. */
struct StereoPair
{
    float left = 0.0f, right = 0.0f, mid = 0.0f, side = 0.0f, magnitude = 0.0f;

    static StereoPair of (float leftSample, float rightSample, float gain) noexcept
    {
        StereoPair p;
        p.left = gain * leftSample;
        p.right = gain * rightSample;
        p.mid = (p.right + p.left) * 0.70711f;
        p.side = (p.right - p.left) * 0.70711f;
        p.magnitude = std::sqrt (p.left * p.left + p.right * p.right);
        return p;
    }

    /** Pairs quieter than this are silence: polar views skip them. */
    static constexpr float silence = 1.0e-6f;

    /** Either sample beyond 0.999 after the gain: drawn in the clip colour. */
    bool clips() const noexcept
    {
        return std::abs (left) > 0.999f || std::abs (right) > 0.999f;
    }
};

/** The radius of a polar-sample point as a fraction of the plot radius: mag x norm when
    normalising, else sqrt(min(mag, 1)), which lifts quiet material off the centre
    (a magnitude of 0.25 sits at half the radius); limited to 0..1. */
float polarSampleRadius (float magnitude, float norm, bool normalize) noexcept;

/** The trace level 0..1 that picks a point's colour: mag x norm when normalising,
    else sqrt(M^2 + S^2). */
float traceLevel (const StereoPair& pair, float norm, bool normalize) noexcept;

/** The unit direction of the pair's stereo angle, (sin, cos) of atan2(S, M), worked out
    in double as (S, M) / |(S, M)| so that neither trigonometry nor float overflow of
    very large samples is involved; (0, 0) for a silent or non-finite pair. */
struct PolarDirection { float sine = 0.0f, cosine = 0.0f; };
PolarDirection polarDirection (float mid, float side) noexcept;
