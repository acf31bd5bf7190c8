#pragma once

#include "voice/EnvelopeCurve.h"
#include "voice/Lanes.h"

#include <cstdint>

// Pitch envelope: one power-law decay from 1 to 0 that can restart itself when it ends.
class ModEnvelope
{
public:
    // What a sample's step reads and changes.
    struct State
    {
        bool running = false;
        bool finished = true;
        bool loop = false;
        int32_t counter = 0;
        float length = 0.0f;
        double curve = 1.2;
    };

    // Envelopes of lane kind L side by side: the one home of the envelope's step.
    template <class L>
    struct Lanes
    {
        typename L::Mask running, finished, loop;
        typename L::Int counter;
        typename L::Float length;
        typename L::Double curve;

        void set (int lane, const State& s) noexcept;
        void get (int lane, State& s) const noexcept;
        // Moves every envelope on by one sample; its value is the curve the result asks for.
        EnvelopeCurveLanes<L> advance() noexcept;
    };

    void setSampleRate (double newSampleRate) noexcept { sampleRate = newSampleRate; }
    void setReleaseTime (float milliseconds) noexcept;
    void setCurve (float exponent) noexcept;
    void setLoop (bool shouldLoop) noexcept { state.loop = shouldLoop; }

    void start() noexcept;
    // The envelope's next value, through the one-lane step.
    float getNextValue() noexcept;
    bool isFinished() const noexcept { return state.finished; }

    const State& getState() const noexcept { return state; }
    void setState (const State& s) noexcept { state = s; }

private:
    double sampleRate = 44100.0;
    float lengthSetting = 0.0f;
    State state;
};

template <class L>
inline EnvelopeCurveLanes<L> ModEnvelope::Lanes<L>::advance() noexcept
{
    using namespace lanes;
    using Int = typename L::Int;
    using Mask = typename L::Mask;
    const auto countF = toFloat (counter);
    const Mask ends = running & (greater (countF, length) | equal (length, 0.0f));
    const Mask goes = running & negate (ends);
    // A looping decay restarts on the next sample; this one is 0.
    running = select (ends, loop, running);
    finished = select (ends, negate (loop), finished);
    counter = select (ends, Int {}, plusOneWhere (goes, counter)); // a wanted lane counts on
    return { goes, toDouble (clamp (1.0f - countF / length, 0.0f, 1.0f)), curve, typename L::Double {} };
}

template <class L>
inline void ModEnvelope::Lanes<L>::set (int lane, const State& s) noexcept
{
    lanes::put (running, lane, lanes::laneMask<L> (s.running));
    lanes::put (finished, lane, lanes::laneMask<L> (s.finished));
    lanes::put (loop, lane, lanes::laneMask<L> (s.loop));
    lanes::put (counter, lane, s.counter);
    lanes::put (length, lane, s.length);
    lanes::put (curve, lane, s.curve);
}

template <class L>
inline void ModEnvelope::Lanes<L>::get (int lane, State& s) const noexcept
{
    s.running = lanes::get (running, lane) != 0;
    s.finished = lanes::get (finished, lane) != 0;
    s.loop = lanes::get (loop, lane) != 0;
    s.counter = lanes::get (counter, lane);
    s.length = lanes::get (length, lane);
    s.curve = lanes::get (curve, lane);
}

inline float ModEnvelope::getNextValue() noexcept
{
    return nextValueAlone<Lanes<lanes::One>> (state);
}
