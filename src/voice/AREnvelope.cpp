#include "voice/AREnvelope.h"

#include <algorithm>
#include <cmath>

void AREnvelope::setAttackTime (float milliseconds) noexcept
{
    attackLengthSetting = static_cast<float> (milliseconds * sampleRate * 0.001);
}

void AREnvelope::setReleaseTime (float milliseconds) noexcept
{
    releaseLengthSetting = static_cast<float> (milliseconds * sampleRate * 0.001);
}

void AREnvelope::setAttackCurve (float exponent) noexcept
{
    if (exponent > 0.0f)
        attackCurve = exponent;
}

void AREnvelope::setReleaseCurve (float exponent) noexcept
{
    if (exponent > 0.0f)
        releaseCurve = exponent;
}

void AREnvelope::start() noexcept
{
    finished = false;
    attackRunning = true;
    releaseRunning = false;
    counter = 0;
    attackLength = attackLengthSetting;
    releaseLength = releaseLengthSetting;
}
