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

    // Envelopes of lane kind L side by side: the one home of the envelope's step.
    template <class L>
    struct Lanes
    {
        typename L::Mask attackRunning, releaseRunning, finished;
        typename L::Int counter;
        typename L::Float attackLength, releaseLength;
        typename L::Double attackCurve, releaseCurve;

        void set (int lane, const State& s) noexcept;
        void get (int lane, State& s) const noexcept;
        // Moves every envelope on by one sample; its value is the curve the result asks for.
        EnvelopeCurveLanes<L> advance() noexcept;
    };

    void setSampleRate (double newSampleRate) noexcept { sampleRate = newSampleRate; }
    void setAttackTime (float milliseconds) noexcept;
    void setReleaseTime (float milliseconds) noexcept;
    void setAttackCurve (float exponent) noexcept;
    void setReleaseCurve (float exponent) noexcept;

    void start() noexcept;
    // The envelope's next value, through the one-lane step.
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

template <class L>
inline EnvelopeCurveLanes<L> AREnvelope::Lanes<L>::advance() noexcept
{
    using namespace lanes;
    using Int = typename L::Int;
    using Mask = typename L::Mask;
    const Mask attackEnds = attackRunning & (greater (toFloat (counter), attackLength) | equal (attackLength, 0.0f));
    const Mask attackGoes = attackRunning & negate (attackEnds);
    // The release's first value is returned on the sample on which the attack ends.
    attackRunning = attackGoes;
    releaseRunning |= attackEnds;
    const Int count = select (attackEnds, Int {}, counter);
    const auto countF = toFloat (count);

    const Mask releaseEnds = releaseRunning & (greater (countF, releaseLength) | equal (releaseLength, 0.0f));
    const Mask releaseGoes = releaseRunning & negate (releaseEnds);
    releaseRunning = releaseGoes;
    finished |= releaseEnds;

    const Mask wanted = attackGoes | releaseGoes;
    counter = select (releaseEnds, Int {}, plusOneWhere (wanted, count)); // a wanted lane counts on
    // Each segment's base only where some lane is in it: most of the time none is attacking.
    using Double = typename L::Double;
    const Double attackX = bits (attackGoes) != 0 ? toDouble (count) / toDouble (attackLength) : Double {};
    const Double releaseX = bits (releaseGoes) != 0 ? toDouble (clamp (1.0f - countF / releaseLength, 0.0f, 1.0f)) : Double {};
    return { wanted, select (widen (attackGoes), attackX, releaseX), select (widen (attackGoes), attackCurve, releaseCurve),
             Double {} };
}

template <class L>
inline void AREnvelope::Lanes<L>::set (int lane, const State& s) noexcept
{
    lanes::put (attackRunning, lane, lanes::laneMask<L> (s.attackRunning));
    lanes::put (releaseRunning, lane, lanes::laneMask<L> (s.releaseRunning));
    lanes::put (finished, lane, lanes::laneMask<L> (s.finished));
    lanes::put (counter, lane, s.counter);
    lanes::put (attackLength, lane, s.attackLength);
    lanes::put (releaseLength, lane, s.releaseLength);
    lanes::put (attackCurve, lane, s.attackCurve);
    lanes::put (releaseCurve, lane, s.releaseCurve);
}

template <class L>
inline void AREnvelope::Lanes<L>::get (int lane, State& s) const noexcept
{
    s.attackRunning = lanes::get (attackRunning, lane) != 0;
    s.releaseRunning = lanes::get (releaseRunning, lane) != 0;
    s.finished = lanes::get (finished, lane) != 0;
    s.counter = lanes::get (counter, lane);
    s.attackLength = lanes::get (attackLength, lane);
    s.releaseLength = lanes::get (releaseLength, lane);
    s.attackCurve = lanes::get (attackCurve, lane);
    s.releaseCurve = lanes::get (releaseCurve, lane);
}

inline float AREnvelope::getNextValue() noexcept
{
    return nextValueAlone<Lanes<lanes::One>> (state);
}
