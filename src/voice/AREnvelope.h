#pragma once

#include "voice/EnvelopeCurve.h"

#include <algorithm>
#include <cstdint>

// Attack-release amplitude envelope with power-law curves and no sustain: rises from 0 to 1,
// then falls straight back to 0. Lengths are in (fractional) samples.
class AREnvelope
{
public:
    void setSampleRate (double newSampleRate) noexcept { sampleRate = newSampleRate; }
    void setAttackTime (float milliseconds) noexcept;
    void setReleaseTime (float milliseconds) noexcept;
    void setAttackCurve (float exponent) noexcept;
    void setReleaseCurve (float exponent) noexcept;

    void start() noexcept;
    float getNextValue() noexcept;
    bool isFinished() const noexcept { return finished; }

private:
    double sampleRate = 44100.0;
    bool attackRunning = false;
    bool releaseRunning = false;
    bool finished = true;
    float attackLengthSetting = 0.0f;
    float releaseLengthSetting = 0.0f;
    float attackLength = 0.0f;
    float releaseLength = 0.0f;
    int32_t counter = 0;
    double attackCurve = 0.9;
    double releaseCurve = 1.2;
};

// Inline: called once per sample of every sounding voice.
inline float AREnvelope::getNextValue() noexcept
{
    float value = 0.0f;

    if (attackRunning)
    {
        if (static_cast<float> (counter) > attackLength || attackLength == 0.0f)
        {
            // The release's first value is returned on this same sample.
            attackRunning = false;
            releaseRunning = true;
            counter = 0;
        }
        else
        {
            value = static_cast<float> (applyEnvelopeCurve (static_cast<double> (counter) / attackLength, attackCurve));
            ++counter;
        }
    }

    if (releaseRunning)
    {
        if (static_cast<float> (counter) > releaseLength || releaseLength == 0.0f)
        {
            attackRunning = false;
            releaseRunning = false;
            finished = true;
            counter = 0;
            return 0.0f;
        }

        const float x = std::clamp (1.0f - static_cast<float> (counter) / releaseLength, 0.0f, 1.0f);
        value = static_cast<float> (applyEnvelopeCurve (static_cast<double> (x), releaseCurve));
        ++counter;
    }

    return value;
}
