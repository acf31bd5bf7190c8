#pragma once

#include "voice/Lanes.h"

#include <cmath>

// The voice's two-pole state-variable filter in trapezoidal (zero-delay feedback) form, with
// its band-pass integrator saturating through tanh. The state is held by the caller, so that
// a loop can keep it in registers.
namespace StateVariableFilter
{
// The outputs a mode can choose from; a filter mode outside 0 to 3 is silent.
enum Mode
{
    lowPass = 0,
    highPass = 1,
    bandPass = 2,
    notch = 3
};

// The per-sample coefficients, rounded to single precision; T is float, or lanes::Float for
// four filters side by side.
template <class T>
struct CoefficientsOf
{
    T g, h, damping;
};
using Coefficients = CoefficientsOf<float>;

// The coefficients for a cutoff in Hz (below half the sample rate) and a resonance from 0 to 1.
Coefficients coefficientsFor (float cutoffHz, float resonance, float sampleTime) noexcept;

template <class T>
struct OutputsOf
{
    T lowPass, highPass, bandPass;
};
using Outputs = OutputsOf<float>;

// A sample's step comes in two halves around the band-pass tanh, so that four or sixteen
// filters side by side can take their tanh together. First half: the high-pass output for
// input x, and the argument of the band-pass tanh. s1 and s2 are the integrators' states.
template <class T>
inline T highPassOf (T x, const CoefficientsOf<T>& k, T s1, T s2) noexcept
{
    return (x - k.damping * s1 - s2) * k.h;
}
// The band-pass output saturates: it stays within ±1 however hard the resonance rings;
// small signals pass with a gain of 1.05.
template <class T>
inline T bandPassArgument (T hp, const CoefficientsOf<T>& k, T s1) noexcept
{
    return 1.05f * (s1 + k.g * hp);
}
// Second half: the outputs, given bp = tanh (bandPassArgument); the states move on.
template <class T>
inline OutputsOf<T> finishStep (T hp, T bp, const CoefficientsOf<T>& k, T& s1, T& s2) noexcept
{
    const T lp = s2 + k.g * bp;
    s1 = k.g * hp + bp;
    s2 = k.g * bp + lp;
    return { lp, hp, bp };
}

// One sample of one filter: the three outputs for input x.
inline Outputs step (float x, const Coefficients& k, float& s1, float& s2) noexcept
{
    const float hp = highPassOf (x, k, s1, s2);
    return finishStep (hp, std::tanh (bandPassArgument (hp, k, s1)), k, s1, s2);
}

// Half high-pass plus half low-pass: they cancel at the cutoff.
template <class T>
inline T notchOf (const OutputsOf<T>& o) noexcept
{
    return 0.5f * o.highPass + 0.5f * o.lowPass;
}

// The output of each filter's mode, a mode outside 0 to 3 silent: T and Int are float and
// int32_t for one filter, or a lane kind's Float and Int for filters side by side.
template <class T, class Int>
inline T outputOfMode (const OutputsOf<T>& o, Int mode) noexcept
{
    const auto is = [mode] (Mode m) { return lanes::equal (mode, static_cast<int32_t> (m)); };
    const T notchOrSilence = lanes::select (is (notch), notchOf (o), T {});
    return lanes::select (is (lowPass), o.lowPass,
                          lanes::select (is (highPass), o.highPass,
                                         lanes::select (is (bandPass), o.bandPass, notchOrSilence)));
}

// The output of one filter's mode.
inline float select (const Outputs& o, int mode) noexcept
{
    return outputOfMode (o, static_cast<int32_t> (mode));
}
} // namespace StateVariableFilter
