/*
 * Reduces a sample pair to a plot radius, a colour level and a unit direction, with functions that
 * keep no state.
 */
#include "views/goniometer/StereoPair.h"

#include <algorithm>
#include <cmath>

float polarSampleRadius (float magnitude, float norm, bool normalize) noexcept
{
    const float rho = normalize ? magnitude * norm : std::sqrt (std::min (magnitude, 1.0f));
    return rho > 0.0f ? std::min (rho, 1.0f) : 0.0f;   // NaN lands on 0
}

float traceLevel (const StereoPair& pair, float norm, bool normalize) noexcept
{
    const float v = normalize ? pair.magnitude * norm
                              : std::sqrt (pair.mid * pair.mid + pair.side * pair.side);
    return v > 0.0f ? std::min (v, 1.0f) : 0.0f;
}

PolarDirection polarDirection (float mid, float side) noexcept
{
    const double m = mid, s = side;
    const double h = std::sqrt (m * m + s * s);

    // Negated so that NaN fails too; squares of finite floats cannot overflow a double, so finite
    // loud pairs pass.
    if (! (h > 0.0) || ! std::isfinite (h))
        return {};

    return { (float) (s / h), (float) (m / h) };
}
