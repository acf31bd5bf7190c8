#include "voice/AREnvelope.h"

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

float AREnvelope::getNextValue() noexcept
{
    Lanes lanes {};
    lanes.set (0, state);
    auto curve = lanes.advance();
    curve.evaluate (1u);
    lanes.get (0, state);
    return curve.values()[0];
}

void AREnvelope::Lanes::set (int lane, const State& s) noexcept
{
    attackRunning[lane] = s.attackRunning ? -1 : 0;
    releaseRunning[lane] = s.releaseRunning ? -1 : 0;
    finished[lane] = s.finished ? -1 : 0;
    counter[lane] = s.counter;
    attackLength[lane] = s.attackLength;
    releaseLength[lane] = s.releaseLength;
    attackCurve[lane] = s.attackCurve;
    releaseCurve[lane] = s.releaseCurve;
}

void AREnvelope::Lanes::get (int lane, State& s) const noexcept
{
    s.attackRunning = attackRunning[lane] != 0;
    s.releaseRunning = releaseRunning[lane] != 0;
    s.finished = finished[lane] != 0;
    s.counter = counter[lane];
    s.attackLength = attackLength[lane];
    s.releaseLength = releaseLength[lane];
    s.attackCurve = attackCurve[lane];
    s.releaseCurve = releaseCurve[lane];
}
