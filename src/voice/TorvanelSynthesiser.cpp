#include "voice/TorvanelSynthesiser.h"

#include "voice/TorvanelSynthVoice.h"
#include "voice/VoiceLanes.h"

#include <algorithm>
#include <array>
#include <typeinfo>

namespace
{
// Far more than the largest polyphony setting, so the candidate list never grows.
constexpr size_t candidateCapacity = 256;
} // namespace

TorvanelSynthesiser::TorvanelSynthesiser()
{
    stealCandidates.reserve (candidateCapacity);
}

void TorvanelSynthesiser::renderNextBlockUnlessIdle (juce::AudioBuffer<float>& output, const juce::MidiBuffer& midi,
                                                     int startSample, int numSamples)
{
    if (midi.isEmpty())
    {
        const juce::ScopedLock sl (lock);
        if (std::none_of (voices.begin(), voices.end(), [] (const auto* v) { return v->isVoiceActive(); }))
            return;
    }
    renderNextBlock (output, midi, startSample, numSamples);
}

void TorvanelSynthesiser::renderVoices (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    std::array<VoiceLanes::StartedVoice, VoiceLanes::maxVoices> started;
    int count = 0;
    for (auto* voice : voices)
    {
        // A type comparison instead of a cast search: this runs for every voice every block.
        auto* ours = typeid (*voice) == typeid (TorvanelSynthVoice) ? static_cast<TorvanelSynthVoice*> (voice) : nullptr;
        if (ours == nullptr || count == VoiceLanes::maxVoices)
        {
            // Keep the order in which voices add into the buffer.
            VoiceLanes::render (started.data(), count, numSamples);
            count = 0;
        }
        if (ours == nullptr)
            voice->renderNextBlock (output, startSample, numSamples);
        else if (ours->beginBlock (started[(size_t) count].run, output, startSample, numSamples))
            started[(size_t) count++].voice = ours;
    }
    VoiceLanes::render (started.data(), count, numSamples);
}

// Same choice as the framework's: reuse the oldest note first, protect the lowest and the
// highest held notes; only the candidate list lives in storage reserved up front.
juce::SynthesiserVoice* TorvanelSynthesiser::findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int,
                                                               int midiNoteNumber) const
{
    juce::SynthesiserVoice* low = nullptr;
    juce::SynthesiserVoice* top = nullptr;
    stealCandidates.clear();

    for (auto* voice : voices)
    {
        if (! voice->canPlaySound (soundToPlay))
            continue;
        stealCandidates.push_back (voice);

        if (! voice->isPlayingButReleased())
        {
            const int note = voice->getCurrentlyPlayingNote();
            if (low == nullptr || note < low->getCurrentlyPlayingNote())
                low = voice;
            if (top == nullptr || note > top->getCurrentlyPlayingNote())
                top = voice;
        }
    }

    if (stealCandidates.empty())
        return nullptr;
    if (top == low)
        top = nullptr;

    std::sort (stealCandidates.begin(), stealCandidates.end(),
               [] (const juce::SynthesiserVoice* a, const juce::SynthesiserVoice* b) { return a->wasStartedBefore (*b); });

    const auto unprotected = [&] (const juce::SynthesiserVoice* v) { return v != low && v != top; };

    for (auto* voice : stealCandidates)
        if (voice->getCurrentlyPlayingNote() == midiNoteNumber)
            return voice;
    for (auto* voice : stealCandidates)
        if (unprotected (voice) && voice->isPlayingButReleased())
            return voice;
    for (auto* voice : stealCandidates)
        if (unprotected (voice) && ! voice->isKeyDown())
            return voice;
    for (auto* voice : stealCandidates)
        if (unprotected (voice))
            return voice;

    return top != nullptr ? top : low;
}
