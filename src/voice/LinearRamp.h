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

    // Ramps of lane kind L side by side.
    template <class L>
    struct Lanes
    {
        typename L::Float current, target, step;
        typename L::Int countdown;

        void set (int lane, const LinearRamp& r) noexcept
        {
            lanes::put (current, lane, r.current);
            lanes::put (target, lane, r.target);
            lanes::put (step, lane, r.step);
            lanes::put (countdown, lane, r.countdown);
        }
        void get (int lane, LinearRamp& r) const noexcept
        {
            r.current = lanes::get (current, lane);
            r.target = lanes::get (target, lane);
            r.step = lanes::get (step, lane);
            r.countdown = lanes::get (countdown, lane);
        }

        // The next value of each ramp: its target once at rest; else one step on, and
        // exactly the target on the last step.
        typename L::Float next() noexcept
        {
            using namespace lanes;
            const auto moving = greater (countdown, 0);
            if (bits (moving) == 0) // the usual case: every ramp at rest
                return target;
            countdown = minusOneWhere (moving, countdown);
            const auto stepped = select (greater (countdown, 0), current + step, target);
            current = select (moving, stepped, current);
            return select (moving, current, target);
        }
    };
};
