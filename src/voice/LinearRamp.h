#pragma once

#include "voice/Lanes.h"

// A value that moves to a new target in equal steps over a fixed number of samples: the
// framework's linear smoothed value, the same numbers in the same order, with its state in
// the open so that the voices' lane renderer can step many of them side by side.
struct LinearRamp
{
    float current = 0.0f, target = 0.0f, step = 0.0f;
    int32_t countdown = 0;
    int32_t stepsToTarget = 0;

    // Sets the ramp length and jumps to the target.
    void reset (int numSteps) noexcept
    {
        stepsToTarget = numSteps;
        setCurrentAndTargetValue (target);
    }

    void setCurrentAndTargetValue (float value) noexcept
    {
        target = current = value;
        countdown = 0;
    }

    void setTargetValue (float value) noexcept
    {
        if (value == target)
            return;
        if (stepsToTarget <= 0)
        {
            setCurrentAndTargetValue (value);
            return;
        }
        target = value;
        countdown = stepsToTarget;
        step = (target - current) / static_cast<float> (countdown);
    }

    // Four ramps side by side.
    struct Lanes
    {
        lanes::Float current, target, step;
        lanes::Int countdown;

        void set (int lane, const LinearRamp& r) noexcept
        {
            current[lane] = r.current;
            target[lane] = r.target;
            step[lane] = r.step;
            countdown[lane] = r.countdown;
        }
        void get (int lane, LinearRamp& r) const noexcept
        {
            r.current = current[lane];
            r.target = target[lane];
            r.step = step[lane];
            r.countdown = countdown[lane];
        }

        // The next value of each ramp: its target once at rest; else one step on, and
        // exactly the target on the last step.
        lanes::Float next() noexcept
        {
            using namespace lanes;
            const Int moving = countdown > 0;
            countdown += moving; // -1 where moving
            const Float stepped = select (countdown > 0, current + step, target);
            current = select (moving, stepped, current);
            return select (moving, current, target);
        }
    };
};
