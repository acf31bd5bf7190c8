#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

// The framework's synthesiser with three changes: its voice-list lock is reachable, so that
// the processor can walk the voices under the same lock; stealing a voice allocates nothing
// (the framework's version rebuilds a heap array on every steal); and the sounding voices
// render side by side, sample by sample, with exactly the numbers of one after another.
class TorvanelSynthesiser : public juce::Synthesiser
{
public:
    TorvanelSynthesiser();

    const juce::CriticalSection& getLock() const noexcept { return lock; }

    // renderNextBlock, skipped when it could only add silence: no MIDI arrives and no voice
    // holds a note (a voice lets go of its note in the block in which its hit ends).
    void renderNextBlockUnlessIdle (juce::AudioBuffer<float>& output, const juce::MidiBuffer& midi, int startSample,
                                    int numSamples);

protected:
    void renderVoices (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                              int midiNoteNumber) const override;

private:
    mutable std::vector<juce::SynthesiserVoice*> stealCandidates;
};
