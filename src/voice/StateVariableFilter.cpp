#include "voice/StateVariableFilter.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace StateVariableFilter
{
Coefficients coefficientsFor (float cutoffHz, float resonance, float sampleTime) noexcept
{
    constexpr double twoPi = juce::MathConstants<double>::twoPi;

    // Q runs from 0.5 (no peak) to 10 with the square of the resonance; R = 1 / (2Q) is the
    // damping of the analog prototype.
    const float clampedResonance = std::clamp (resonance, 0.0f, 1.0f);
    const float q = 0.5f + 9.5f * clampedResonance * clampedResonance;
    const double t = sampleTime;
    const double r = 1.0 / (2.0 * q);
    // The bilinear transform: the analog cutoff pre-warped to (2 / T) tan(w T / 2), so that
    // the digital filter's cutoff lands exactly on f, times T / 2, the trapezoidal
    // integrator's gain; g = tan(pi f / fs). The two factors cancel on paper but not in
    // rounding: dropping them changes the last bit of g for about one cutoff in six, and
    // with it the sound.
    const double g = std::tan (twoPi * cutoffHz * t / 2.0) * (2.0 / t) * (t / 2.0);
    // h solves the filter's zero-delay feedback loop for the high-pass output; the damping
    // term 2R + g weighs the first integrator's state in that output.
    return { static_cast<float> (g), static_cast<float> (1.0 / (1.0 + 2.0 * r * g + g * g)),
             static_cast<float> (2.0 * r + g) };
}
} // namespace StateVariableFilter
