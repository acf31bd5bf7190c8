#pragma once

#include "voice/TorvanelSynthVoice.h"

// Renders several voices side by side, four to a vector register: every step between the
// library calls runs on all of them at once, and each library call (sine, power, tangent,
// tanh) is made for each voice with the very argument it would get alone, so every voice
// computes exactly the numbers it would compute on its own.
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
