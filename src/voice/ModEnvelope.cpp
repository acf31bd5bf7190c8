/*
 * Turns the decay time into samples at the current rate; only start copies that length into the
 * running state.
 */
#include "voice/ModEnvelope.h"

void ModEnvelope::setReleaseTime (float milliseconds) noexcept
{
    lengthSetting = static_cast<float> (milliseconds * sampleRate * 0.001);
}

void ModEnvelope::setCurve (float exponent) noexcept
{
    if (exponent > 0.0f)
        state.curve = exponent;
}

void ModEnvelope::start() noexcept
{
    state.running = true;
    state.finished = false;
    state.counter = 0;
    state.length = lengthSetting;
}
