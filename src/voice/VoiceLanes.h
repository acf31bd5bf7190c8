#pragma once

#include "voice/TorvanelSynthVoice.h"

// Renders several voices side by side, sample by sample, in stages: each library call of a
// sample (sine, power, tangent, tanh) is made for every voice before the next stage, so the
// processor overlaps the voices' calls instead of waiting on one voice's chain of them; from
// eight voices on, the steps between the calls run four voices to a vector register. Each
// call gets the very argument it would get for the voice alone and every other step is the
// same operation in the same precision and order, so every voice computes exactly the
// numbers it would compute on its own.
namespace VoiceLanes
{
constexpr int maxVoices = 16;

// A voice whose block has begun (TorvanelSynthVoice::beginBlock), with its block's values.
struct StartedVoice
{
    TorvanelSynthVoice* voice;
    TorvanelSynthVoice::BlockRun run;
};

// Renders numSamples of up to maxVoices started voices into their channels, then ends each
// voice's block. Within a sample the voices add into the buffer in the order given, so that
// every sum is the one that rendering them one after another would give.
void render (StartedVoice* voices, int count, int numSamples) noexcept;
} // namespace VoiceLanes
