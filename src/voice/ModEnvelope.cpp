#include "voice/ModEnvelope.h"

#include <algorithm>
#include <cmath>

void ModEnvelope::setReleaseTime (float milliseconds) noexcept
{
    lengthSetting = static_cast<float> (milliseconds * sampleRate * 0.001);
}

void ModEnvelope::setCurve (float exponent) noexcept
{
    if (exponent > 0.0f)
        curve = exponent;
}

void ModEnvelope::start() noexcept
{
    running = true;
    finished = false;
    counter = 0;
    length = lengthSetting;
}
