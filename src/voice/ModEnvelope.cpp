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

float ModEnvelope::getNextValue() noexcept
{
    Lanes lanes {};
    lanes.set (0, state);
    auto curve = lanes.advance();
    curve.evaluate (1u);
    lanes.get (0, state);
    return curve.values()[0];
}

void ModEnvelope::Lanes::set (int lane, const State& s) noexcept
{
    running[lane] = s.running ? -1 : 0;
    finished[lane] = s.finished ? -1 : 0;
    loop[lane] = s.loop ? -1 : 0;
    counter[lane] = s.counter;
    length[lane] = s.length;
    curve[lane] = s.curve;
}

void ModEnvelope::Lanes::get (int lane, State& s) const noexcept
{
    s.running = running[lane] != 0;
    s.finished = finished[lane] != 0;
    s.loop = loop[lane] != 0;
    s.counter = counter[lane];
    s.length = length[lane];
    s.curve = curve[lane];
}
