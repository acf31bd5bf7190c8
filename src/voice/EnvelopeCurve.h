#pragma once

#include "voice/Lanes.h"

#include <cmath>

// x raised to an envelope's curve exponent. An exponent of exactly 1 returns x itself, the
// very value the library's power gives for it, without the cost of the call.
inline double applyEnvelopeCurve (double x, double exponent) noexcept
{
    return exponent == 1.0 ? x : std::pow (x, exponent);
}

// The curve values the envelopes of lane kind L need on one sample. The envelopes' lane step
// fills in which lanes want one and its base and exponent; the caller evaluates them (the
// library's power has no lane form) next to its other library calls of the sample.
template <class L>
struct EnvelopeCurveLanes
{
    typename L::Mask wanted;
    typename L::Double base, exponent, result;

    // Evaluates the lanes whose bit is set in `lanesToEvaluate` (bit k for lane k) and want a
    // value; the others get 0.
    void evaluate (unsigned lanesToEvaluate) noexcept
    {
        result = lanes::gather<typename L::Double> ([&] (int k) {
            const bool due = (lanesToEvaluate >> k & 1u) != 0 && lanes::get (wanted, k) != 0;
            return due ? applyEnvelopeCurve (lanes::get (base, k), lanes::get (exponent, k)) : 0.0;
        });
    }

    // Each lane's value, rounded to single precision; 0 where none was wanted.
    typename L::Float values() const noexcept
    {
        return lanes::select (wanted, lanes::toFloat (result), typename L::Float {});
    }
};

// An envelope's next value, stepped alone through its one-lane step (EnvLanes<lanes::One>).
template <class EnvLanes, class State>
inline float nextValueAlone (State& state) noexcept
{
    EnvLanes lane {};
    lane.set (0, state);
    auto curve = lane.advance();
    curve.evaluate (1u);
    lane.get (0, state);
    return curve.values();
}
