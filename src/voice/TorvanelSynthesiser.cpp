#include "voice/TorvanelSynthesiser.h"

#include "voice/TorvanelSynthVoice.h"

#include <algorithm>
#include <array>
#include <typeinfo>

namespace
{
// Far more than the largest polyphony setting, so the candidate list never grows.
constexpr size_t candidateCapacity = 256;

// Voices rendered side by side at most; the largest polyphony setting.
constexpr int maxLanes = 16;

struct Lane
{
    TorvanelSynthVoice* voice;
    TorvanelSynthVoice::BlockRun run;
    int length; // samples rendered; the block's length while the hit goes on
};

// Renders the voices of a group sample by sample, each voice's steps in its own order. One
// voice's samples depend on each other, but different voices do not, so the processor
// overlaps their library calls instead of waiting on one chain of them. Within a sample the
// voices add into the buffer in list order, as rendering them one after another does.
void renderSideBySide (Lane* lanes, int count, int numSamples) noexcept
{
    for (int l = 0; l < count; ++l)
        lanes[l].length = numSamples;

    for (int i = 0; i < numSamples; ++i)
        for (int l = 0; l < count; ++l)
            if (lanes[l].length == numSamples && ! lanes[l].voice->renderSample (lanes[l].run, i))
                lanes[l].length = i;

    for (int l = 0; l < count; ++l)
        lanes[l].voice->endBlock (lanes[l].run, lanes[l].length < numSamples);
}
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
    std::array<Lane, maxLanes> lanes;
    int count = 0;
    for (auto* voice : voices)
    {
        // A type comparison instead of a cast search: this runs for every voice every block.
        auto* ours = typeid (*voice) == typeid (TorvanelSynthVoice) ? static_cast<TorvanelSynthVoice*> (voice) : nullptr;
        if (ours == nullptr || count == maxLanes)
        {
            // Keep the order in which voices add into the buffer.
            renderSideBySide (lanes.data(), count, numSamples);
            count = 0;
        }
        if (ours == nullptr)
            voice->renderNextBlock (output, startSample, numSamples);
        else if (ours->beginBlock (lanes[(size_t) count].run, output, startSample, numSamples))
            lanes[(size_t) count++].voice = ours;
    }
    renderSideBySide (lanes.data(), count, numSamples);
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
