#pragma once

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
    notch = 3 // half high-pass plus half low-pass: they cancel at the cutoff
};

// The per-sample coefficients, rounded to single precision.
struct Coefficients
{
    float g, h, damping;
};

// The coefficients for a cutoff in Hz (below half the sample rate) and a resonance from 0 to 1.
Coefficients coefficientsFor (float cutoffHz, float resonance, float sampleTime) noexcept;

struct Outputs
{
    float lowPass, highPass, bandPass;
};

// One sample: the three outputs for input x; s1 and s2 are the two integrators' states.
inline Outputs step (float x, const Coefficients& k, float& s1, float& s2) noexcept
{
    const float hp = (x - k.damping * s1 - s2) * k.h;
    // The band-pass output saturates: it stays within ±1 however hard the resonance rings;
    // small signals pass with a gain of 1.05.
    const float bp = std::tanh (1.05f * (s1 + k.g * hp));
    const float lp = s2 + k.g * bp;
    s1 = k.g * hp + bp;
    s2 = k.g * bp + lp;
    return { lp, hp, bp };
}

// The output of a filter mode.
inline float select (const Outputs& o, int mode) noexcept
{
    switch (mode)
    {
        case lowPass: return o.lowPass;
        case highPass: return o.highPass;
        case bandPass: return o.bandPass;
        case notch: return 0.5f * o.highPass + 0.5f * o.lowPass;
        default: return 0.0f;
    }
}
} // namespace StateVariableFilter
