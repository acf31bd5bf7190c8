#pragma once

#include "voice/EnvelopeCurve.h"
#include "voice/Lanes.h"

#include <cstdint>

// Attack-release amplitude envelope with power-law curves and no sustain: rises from 0 to 1,
// then falls straight back to 0. Lengths are in (fractional) samples.
class AREnvelope
{
public:
    // What a sample's step reads and changes.
    struct State
    {
        bool attackRunning = false;
        bool releaseRunning = false;
        bool finished = true;
        int32_t counter = 0;
        float attackLength = 0.0f;
        float releaseLength = 0.0f;
        double attackCurve = 0.9;
        double releaseCurve = 1.2;
    };

    // Four envelopes side by side: the one home of the envelope's step.
    struct Lanes
    {
        lanes::Int attackRunning, releaseRunning, finished, counter;
        lanes::Float attackLength, releaseLength;
        lanes::Double attackCurve, releaseCurve;

        void set (int lane, const State& s) noexcept;
        void get (int lane, State& s) const noexcept;
        // Moves every envelope on by one sample; its value is the curve the result asks for.
        EnvelopeCurveLanes advance() noexcept;
    };

    void setSampleRate (double newSampleRate) noexcept { sampleRate = newSampleRate; }
    void setAttackTime (float milliseconds) noexcept;
    void setReleaseTime (float milliseconds) noexcept;
    void setAttackCurve (float exponent) noexcept;
    void setReleaseCurve (float exponent) noexcept;

    void start() noexcept;
    // One envelope alone (the voices step theirs side by side, through Lanes).
    float getNextValue() noexcept;
    bool isFinished() const noexcept { return state.finished; }

    const State& getState() const noexcept { return state; }
    void setState (const State& s) noexcept { state = s; }

private:
    double sampleRate = 44100.0;
    float attackLengthSetting = 0.0f;
    float releaseLengthSetting = 0.0f;
    State state;
};

inline EnvelopeCurveLanes AREnvelope::Lanes::advance() noexcept
{
    using namespace lanes;
    const Int attackEnds = attackRunning & ((toFloat (counter) > attackLength) | (attackLength == 0.0f));
    const Int attackGoes = attackRunning & ~attackEnds;
    // The release's first value is returned on the sample on which the attack ends.
    attackRunning = attackGoes;
    releaseRunning |= attackEnds;
    const Int count = select (attackEnds, Int {}, counter);
    const Float countF = toFloat (count);

    const Int releaseEnds = releaseRunning & ((countF > releaseLength) | (releaseLength == 0.0f));
    const Int releaseGoes = releaseRunning & ~releaseEnds;
    releaseRunning = releaseGoes;
    finished |= releaseEnds;

    const Int wanted = attackGoes | releaseGoes;
    const Double attackX = toDouble (count) / toDouble (attackLength);
    const Double releaseX = toDouble (clamp (1.0f - countF / releaseLength, 0.0f, 1.0f));
    counter = select (releaseEnds, Int {}, count - wanted); // a wanted lane counts on
    return { wanted, select (widen (attackGoes), attackX, releaseX),
             select (widen (attackGoes), attackCurve, releaseCurve), Double {} };
}
