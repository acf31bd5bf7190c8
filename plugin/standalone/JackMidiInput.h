#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <array>

// A JACK client with one MIDI input port ("midi_in") whose messages reach a message
// collector, and through it the standalone program's processor. The framework's JACK
// audio device has audio ports only, so without this a JACK (or PipeWire) studio could
// not play the instrument. libjack is loaded at run time, as the framework loads it, so
// the program still starts on a system without it.
class JackMidiInput : private juce::HighResolutionTimer
{
public:
    explicit JackMidiInput (juce::MidiMessageCollector& target);
    ~JackMidiInput() override;

    // Connects to the running JACK server as `clientName`; false when there is none.
    bool open (const juce::String& clientName);
    void close();
    bool isOpen() const noexcept { return client != nullptr; }

private:
    struct ShortMessage
    {
        std::array<juce::uint8, 3> bytes;
        int size;
    };

    static int processCallback (juce::uint32 numFrames, void* self);
    void receive (juce::uint32 numFrames) noexcept;
    void hiResTimerCallback() override;

    juce::MidiMessageCollector& collector;
    struct Library;
    const Library* library = nullptr;
    void* client = nullptr;
    void* port = nullptr;

    // The JACK thread may neither lock nor allocate: it hands the messages over through a
    // lock-free queue that a timer thread empties into the collector every millisecond.
    static constexpr int queueSize = 1024;
    juce::AbstractFifo queue { queueSize };
    std::array<ShortMessage, queueSize> queued {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (JackMidiInput)
};
