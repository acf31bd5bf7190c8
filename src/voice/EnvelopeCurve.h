#pragma once

#include <cmath>

// x raised to an envelope's curve exponent. An exponent of exactly 1 returns x itself, the
// very value the library's power gives for it, without the cost of the call.
inline double applyEnvelopeCurve (double x, double exponent) noexcept
{
    return exponent == 1.0 ? x : std::pow (x, exponent);
}
