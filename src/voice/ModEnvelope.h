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

    // Four envelopes side by side: the one home of the envelope's step.
    struct Lanes
    {
        lanes::Int running, finished, loop, counter;
        lanes::Float length;
        lanes::Double curve;

        void set (int lane, const State& s) noexcept;
        void get (int lane, State& s) const noexcept;
        // Moves every envelope on by one sample; its value is the curve the result asks for.
        EnvelopeCurveLanes advance() noexcept;
    };

    void setSampleRate (double newSampleRate) noexcept { sampleRate = newSampleRate; }
    void setReleaseTime (float milliseconds) noexcept;
    void setCurve (float exponent) noexcept;
    void setLoop (bool shouldLoop) noexcept { state.loop = shouldLoop; }

    void start() noexcept;
    // One envelope alone (the voices step theirs side by side, through Lanes).
    float getNextValue() noexcept;
    bool isFinished() const noexcept { return state.finished; }

    const State& getState() const noexcept { return state; }
    void setState (const State& s) noexcept { state = s; }

private:
    double sampleRate = 44100.0;
    float lengthSetting = 0.0f;
    State state;
};

inline EnvelopeCurveLanes ModEnvelope::Lanes::advance() noexcept
{
    using namespace lanes;
    const Float countF = toFloat (counter);
    const Int ends = running & ((countF > length) | (length == 0.0f));
    const Int goes = running & ~ends;
    // A looping decay restarts on the next sample; this one is 0.
    running = select (ends, loop, running);
    finished = select (ends, ~loop, finished);

    counter = select (ends, Int {}, counter - goes); // a wanted lane counts on
    return { goes, toDouble (clamp (1.0f - countF / length, 0.0f, 1.0f)), curve, Double {} };
}
