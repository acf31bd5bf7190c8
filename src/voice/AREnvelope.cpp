/*
 * Turns attack and release times into sample lengths at the rate set beforehand, and arms the
 * state. Only start copies those lengths in, so a new time applies from the next start.
 */
#include "voice/AREnvelope.h"

void AREnvelope::setAttackTime (float milliseconds) noexcept
{
    // 10 ms at 44100 Hz gives 441 samples.
    attackLengthSetting = static_cast<float> (milliseconds * sampleRate * 0.001);
}

void AREnvelope::setReleaseTime (float milliseconds) noexcept
{
    releaseLengthSetting = static_cast<float> (milliseconds * sampleRate * 0.001);
}

void AREnvelope::setAttackCurve (float exponent) noexcept
{
    if (exponent > 0.0f)
        state.attackCurve = exponent;
}

void AREnvelope::setReleaseCurve (float exponent) noexcept
{
    if (exponent > 0.0f)
        state.releaseCurve = exponent;
}

void AREnvelope::start() noexcept
{
    state.finished = false;
    state.attackRunning = true;
    state.releaseRunning = false;
    state.counter = 0;
    state.attackLength = attackLengthSetting;
    state.releaseLength = releaseLengthSetting;
}
