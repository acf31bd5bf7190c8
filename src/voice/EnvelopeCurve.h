#pragma once

#include "voice/Lanes.h"

#include <cmath>

// x raised to an envelope's curve exponent. An exponent of exactly 1 returns x itself, the
// very value the library's power gives for it, without the cost of the call.
inline double applyEnvelopeCurve (double x, double exponent) noexcept
{
    return exponent == 1.0 ? x : std::pow (x, exponent);
}

// The curve values four envelopes need on one sample. The envelopes' lane step fills in
// which lanes want one and its base and exponent; the caller evaluates them (the library's
// power has no lane form) next to its other library calls of the sample.
struct EnvelopeCurveLanes
{
    lanes::Int wanted;
    lanes::Double base, exponent, result;

    // Evaluates the lanes whose bit is set in `lanesToEvaluate` (bit k for lane k) and want a
    // value. The results are gathered in registers and stored at once, so that the next
    // stage's vector loads find them in one store.
    void evaluate (unsigned lanesToEvaluate) noexcept
    {
        const auto at = [&] (int k)
        {
            return (lanesToEvaluate >> k & 1u) != 0 && wanted[k] != 0 ? applyEnvelopeCurve (base[k], exponent[k]) : 0.0;
        };
        result = lanes::Double { at (0), at (1), at (2), at (3) };
    }

    // Each lane's value, rounded to single precision; 0 where none was wanted.
    lanes::Float values() const noexcept { return lanes::select (wanted, lanes::toFloat (result), lanes::Float {}); }
};
