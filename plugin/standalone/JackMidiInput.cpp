/*
 * Receives MIDI from a JACK input port on JACK's process thread and hands it to a message
 * collector through a lock-free FIFO that a 1 ms timer drains. libjack is opened with dlopen, and
 * its functions are looked up once for all instances. open must succeed before any message
 * arrives, and close undoes everything open did.
 */
#include "JackMidiInput.h"

#include <dlfcn.h>
#include <jack/jack.h>
#include <jack/midiport.h>

// The functions used here, looked up once in libjack.
struct JackMidiInput::Library
{
    decltype (&::jack_client_open) clientOpen = nullptr;
    decltype (&::jack_client_close) clientClose = nullptr;
    decltype (&::jack_port_register) portRegister = nullptr;
    decltype (&::jack_set_process_callback) setProcessCallback = nullptr;
    decltype (&::jack_activate) activate = nullptr;
    decltype (&::jack_port_get_buffer) portGetBuffer = nullptr;
    decltype (&::jack_midi_get_event_count) midiGetEventCount = nullptr;
    decltype (&::jack_midi_event_get) midiEventGet = nullptr;

    // Null when libjack or one of its functions is missing.
    static const Library* get()
    {
        // A function-local static is built once, on the first call; later calls reuse it, even
        // when the lookup failed.
        static const Library library;
        return library.complete ? &library : nullptr;
    }

private:
    bool complete = false;

    Library()
    {
        void* handle = dlopen ("libjack.so.0", RTLD_LAZY);
        if (handle == nullptr)
            handle = dlopen ("libjack.so", RTLD_LAZY);
        if (handle == nullptr)
            return;
        // The && chain stops at the first missing symbol, which leaves complete false, so get
        // returns null.
        complete = find (handle, clientOpen, "jack_client_open") && find (handle, clientClose, "jack_client_close")
                   && find (handle, portRegister, "jack_port_register")
                   && find (handle, setProcessCallback, "jack_set_process_callback")
                   && find (handle, activate, "jack_activate")
                   && find (handle, portGetBuffer, "jack_port_get_buffer")
                   && find (handle, midiGetEventCount, "jack_midi_get_event_count")
                   && find (handle, midiEventGet, "jack_midi_event_get");
    }

    template <typename Function>
    static bool find (void* handle, Function& function, const char* name)
    {
        function = reinterpret_cast<Function> (dlsym (handle, name));
        return function != nullptr;
    }
};

JackMidiInput::JackMidiInput (juce::MidiMessageCollector& target) : collector (target) {}

JackMidiInput::~JackMidiInput()
{
    close();
}

bool JackMidiInput::open (const juce::String& clientName)
{
    close();
    library = Library::get();
    if (library == nullptr)
        return false;

    jack_status_t status {};
    // JackNoStartServer makes this fail rather than launch a server when none is running.
    auto* jackClient = library->clientOpen (clientName.toRawUTF8(), JackNoStartServer, &status);
    if (jackClient == nullptr)
        return false;
    client = jackClient;
    port = library->portRegister (jackClient, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    // This is set before activation, since JACK accepts callbacks only while the client is
    // inactive; from here on, receive may run on JACK's thread.
    library->setProcessCallback (jackClient, processCallback, this);
    if (port == nullptr || library->activate (jackClient) != 0)
    {
        close();
        return false;
    }
    startTimer (1);
    return true;
}

void JackMidiInput::close()
{
    // The timer stops first, so that no drain runs while the state below is reset.
    stopTimer();
    if (client != nullptr)
        library->clientClose (static_cast<jack_client_t*> (client));
    client = nullptr;
    port = nullptr;
    // Discards messages not yet drained, so a reopened client starts with an empty queue.
    queue.reset();
}

int JackMidiInput::processCallback (juce::uint32 numFrames, void* self)
{
    static_cast<JackMidiInput*> (self)->receive (numFrames);
    // Zero tells JACK the period succeeded; a non-zero return would make JACK drop the client.
    return 0;
}

void JackMidiInput::receive (juce::uint32 numFrames) noexcept
{
    void* buffer = library->portGetBuffer (static_cast<jack_port_t*> (port), numFrames);
    const auto count = library->midiGetEventCount (buffer);
    for (juce::uint32 i = 0; i < count; ++i)
    {
        jack_midi_event_t event;
        // Channel messages only: system exclusive does not fit the queue and plays nothing.
        if (library->midiEventGet (&event, buffer, i) != 0 || event.size == 0 || event.size > 3)
            continue;
        // Reserves one slot; the scope commits it at the end of this iteration, after the bytes
        // are copied.
        const auto slot = queue.write (1);
        if (slot.blockSize1 == 0)
            return; // the queue is full: later messages of this period are dropped
        auto& message = queued[(size_t) slot.startIndex1];
        std::copy (event.buffer, event.buffer + event.size, message.bytes.begin());
        message.size = (int) event.size;
    }
}

void JackMidiInput::hiResTimerCallback()
{
    // Seconds are the collector's timestamp unit; every message drained in one tick gets the same
    // time.
    const auto now = juce::Time::getMillisecondCounterHiRes() * 0.001;
    const auto pending = queue.read (queue.getNumReady());
    pending.forEach ([&] (int index)
    {
        const auto& message = queued[(size_t) index];
        // A first byte below 0x80, as under running status, is dropped, and so is a length that
        // differs from the status byte's; for example, a two-byte 0x90 note-on is dropped because
        // 0x90 needs three.
        const bool wellFormed = message.bytes[0] >= 0x80
                                && juce::MidiMessage::getMessageLengthFromFirstByte (message.bytes[0]) == message.size;
        if (wellFormed)
            collector.addMessageToQueue (juce::MidiMessage (message.bytes.data(), message.size, now));
    });
}
