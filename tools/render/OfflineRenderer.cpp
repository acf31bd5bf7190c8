/*
 * Renders MIDI from a file and/or from command-line notes through the instrument's processor, with
 * no host, into one WAV file, or into one file per output bus with stems. run sets the order: it
 * lists the libraries and returns, or it collects and time-sorts the events, loads the kit, the
 * part sounds and the parameter values, and optionally saves the result as a kit. It then prepares
 * the processor, pre-rolls silence until gain smoothing settles, applies any seed, opens the
 * targets and renders block by block. Every step reports failure by throwing a Failure, which run
 * catches in one place. Each WavTarget writes to a temporary file and replaces its target file
 * only in finish.
 */
#include "OfflineRenderer.h"

#include "engine/PluginProcessor.h"
#include "pgrn/presets/SafeXml.h"
#include "presets/PresetsManager.h"
#include "presets/SoundPreset.h"
#include "voice/TorvanelSynthVoice.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace torvanel::render
{
namespace
{
// Seconds of output kept after the last event has been sent and no voice sounds, so that the DC
// filter's decay is included; at 48000 Hz this is llround (0.2 * 48000) = 9600 samples.
constexpr double dcFilterTailSeconds = 0.2;
// Upper bound of 86400 seconds: collectEvents rejects any later event, and an open-ended render
// stops here even if a voice still sounds.
constexpr double longestRenderSeconds = 24.0 * 3600.0;

// Thrown by every step below and caught only in run, which prints the message and returns the code
// as the exit status.
struct Failure
{
    int code;
    juce::String message;
};

// An event placed on the render's timeline in seconds, so that file events and --note events can
// be merged and sorted together.
struct TimedMessage
{
    double seconds;
    juce::MidiMessage message;
};

// Relative paths are taken against the current working directory, while absolute paths pass
// through unchanged.
juce::File resolve (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

void loadKit (TorvanelAudioProcessor& processor, const juce::String& kit)
{
    // A factory kit name wins over a file of the same name; the text is read as a path only when
    // the library does not hold that name.
    const int factoryIndex = processor.kitLibrary.indexOf (kit);
    if (factoryIndex >= 0)
    {
        processor.loadFactoryKit (factoryIndex);
    }
    else
    {
        const auto file = resolve (kit);
        if (! file.existsAsFile())
            throw Failure { inputError, "no factory kit or kit file named " + kit };
        if (processor.loadKitFile (file).failed())
            throw Failure { inputError, "not a readable kit file: " + file.getFullPathName() };
    }

    // Runs after both kinds of load, factory or file.
    processor.refreshPartSoundNamesFromState();
}

void loadSound (TorvanelAudioProcessor& processor, const SoundChoice& choice)
{
    // Owns the parsed file, so element stays valid until applyToPart has used it.
    std::unique_ptr<juce::XmlElement> fromFile;
    // The index of an unknown name is passed straight to getElement, and a null element is taken
    // to mean no factory sound, so the name is then tried as a file.
    const juce::XmlElement* element = processor.soundLibrary.getElement (processor.soundLibrary.indexOf (choice.nameOrFile));
    if (element == nullptr)
    {
        const auto file = resolve (choice.nameOrFile);
        if (! file.existsAsFile())
            throw Failure { inputError, "no factory sound or sound file named " + choice.nameOrFile };
        fromFile = pgrn::SafeXml::parse (file);
        if (! SoundPreset::isSoundElement (fromFile.get()))
            throw Failure { inputError, "not a readable sound file: " + file.getFullPathName() };
        element = fromFile.get();
    }
    SoundPreset::applyToPart (element, choice.part, processor.parameters, processor.partSoundNames, false);
}

void applySetting (TorvanelAudioProcessor& processor, const ParameterSetting& setting)
{
    auto* parameter = processor.parameters.getParameter (setting.id);
    if (parameter == nullptr)
        throw Failure { inputError, "unknown parameter identifier: " + setting.id };
    const auto& range = parameter->getNormalisableRange();
    // The value is checked in the parameter's own units and only then converted to 0..1; with a
    // range of -60 to 12, a value of 20 is rejected before any conversion.
    if (setting.value < range.start || setting.value > range.end)
        throw Failure { inputError, "value " + juce::String (setting.value) + " is outside " + setting.id + "'s range "
                                        + juce::String (range.start) + " to " + juce::String (range.end) };
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (setting.value));
}

// Merges the file's events and the --note events into one list. stable_sort keeps events with
// equal times in insertion order: file events track by track, then notes in command-line order.
std::vector<TimedMessage> collectEvents (const RenderOptions& options)
{
    std::vector<TimedMessage> events;
    if (options.midiFile.isNotEmpty())
    {
        const auto file = resolve (options.midiFile);
        juce::FileInputStream stream (file);
        juce::MidiFile midi;
        if (! stream.openedOk())
            throw Failure { inputError, "cannot open MIDI file: " + file.getFullPathName() };
        // A time format of 0 counts as unreadable and is rejected before ticks are converted to
        // seconds.
        if (! midi.readFrom (stream) || midi.getTimeFormat() == 0)
            throw Failure { inputError, "not a readable Standard MIDI File: " + file.getFullPathName() };
        midi.convertTimestampTicksToSeconds();
        // Meta and SysEx events are dropped, and negative timestamps are clamped to 0.
        for (int t = 0; t < midi.getNumTracks(); ++t)
            for (const auto* holder : *midi.getTrack (t))
                if (! holder->message.isMetaEvent() && ! holder->message.isSysEx())
                    events.push_back ({ juce::jmax (0.0, holder->message.getTimeStamp()), holder->message });
    }
    // Notes are sent on channel 1 as note-ons only, and no note-off is added for them.
    for (const auto& note : options.notes)
        events.push_back ({ note.seconds, juce::MidiMessage::noteOn (1, note.note, (juce::uint8) note.velocity) });

    std::stable_sort (events.begin(), events.end(), [] (auto& a, auto& b) { return a.seconds < b.seconds; });
    // After sorting, the last event has the latest time, so one check covers the whole input.
    if (! events.empty() && events.back().seconds > longestRenderSeconds)
        throw Failure { inputError, "the MIDI input lasts longer than a day" };
    return events;
}

// What was written to one file: its peak and how many samples lay beyond full scale.
struct LevelReport
{
    float peak = 0.0f;
    juce::int64 overs = 0;

    // Keeps the largest absolute sample and counts samples strictly above 1.0 over every call and
    // both channels; a sample of exactly 1.0 is not an over.
    void measure (const float* samples, int numSamples)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float magnitude = std::abs (samples[i]);
            peak = juce::jmax (peak, magnitude);
            overs += magnitude > 1.0f ? 1 : 0;
        }
    }

    juce::String peakText() const
    {
        if (peak <= 0.0f)
            return "peak -inf dBFS";
        // 20 * log10 (peak): a peak of 0.5 gives "-6.0 dBFS", and 1.25 gives "+1.9 dBFS". A zero
        // peak is handled above because log10 (0) is minus infinity.
        const double decibels = 20.0 * std::log10 ((double) peak);
        return "peak " + juce::String (decibels > 0.0 ? "+" : "") + juce::String (decibels, 1) + " dBFS";
    }
};

// One WAV file being written through a temporary file, moved into place when complete.
struct WavTarget
{
    juce::File target;
    juce::TemporaryFile temporary;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    // Index of this target's left channel in the processor's output buffer; the right channel is
    // the next index.
    int firstChannel;
    LevelReport level;

    // The TemporaryFile is made beside the target, so the final move stays in the same directory.
    WavTarget (const juce::File& file, int channel, double rate, int bits)
        : target (file), temporary (file), firstChannel (channel)
    {
        auto stream = temporary.getFile().createOutputStream();
        if (stream == nullptr)
            throw Failure { writeFailure, "cannot write " + file.getFullPathName() };
        juce::WavAudioFormat wav;
        // Always two channels at the requested rate and bit depth, with no metadata.
        writer.reset (wav.createWriterFor (stream.get(), rate, 2, bits, {}, 0));
        if (writer == nullptr)
            throw Failure { writeFailure, "cannot write " + file.getFullPathName() };
        // The stream is released only after the writer exists; if creation fails, the unique_ptr
        // still deletes the stream.
        stream.release(); // the writer owns it now
    }

    void write (const juce::AudioBuffer<float>& block)
    {
        // Levels are measured on the float values before writing, so they show what an integer
        // file then clips.
        const float* channels[] = { block.getReadPointer (firstChannel), block.getReadPointer (firstChannel + 1) };
        for (const auto* channel : channels)
            level.measure (channel, block.getNumSamples());
        if (! writer->writeFromFloatArrays (channels, 2, block.getNumSamples()))
            throw Failure { writeFailure, "cannot write " + target.getFullPathName() };
    }

    void finish()
    {
        // Destroying the writer first flushes and closes the stream, so the temporary file is
        // complete before it replaces the target.
        writer.reset();
        if (! temporary.overwriteTargetFileWithTemporary())
            throw Failure { writeFailure, "cannot write " + target.getFullPathName() };
    }

    // One line for standard output: the file and its peak. A 32-bit float file keeps what
    // lies beyond full scale; an integer one cuts it off, which earns a warning.
    void report (std::ostream& out, std::ostream& err, int bits) const
    {
        out << target.getFullPathName() << "\t" << level.peakText() << "\n";
        if (bits != 32 && level.overs > 0)
            err << "torvanel-render: warning: " << level.overs << " samples of " << target.getFileName()
                << " lay beyond full scale and were clipped (" << level.peakText()
                << "); lower the output level or write 32-bit float with --bits 32\n";
    }
};

// Without --stems, opens one target that reads channels 0 and 1. With --stems, opens one target
// per bus beside the out file, named after that file: song.wav gives song-MAIN.wav and then
// song-<bus name>.wav for each further bus.
std::vector<std::unique_ptr<WavTarget>> openTargets (TorvanelAudioProcessor& processor, const RenderOptions& options)
{
    std::vector<std::unique_ptr<WavTarget>> targets;
    const auto out = resolve (options.outFile);
    if (! options.stems)
    {
        targets.push_back (std::make_unique<WavTarget> (out, 0, options.sampleRate, options.bits));
        return targets;
    }
    for (int bus = 0; bus < TorvanelAudioProcessor::numParts; ++bus)
    {
        // Bus 0 is labelled MAIN rather than by its bus name.
        const auto name = bus == 0 ? juce::String ("MAIN") : processor.getBus (false, bus)->getName();
        const auto file = out.getSiblingFile (out.getFileNameWithoutExtension() + "-" + name + out.getFileExtension());
        targets.push_back (std::make_unique<WavTarget> (
            file, processor.getChannelIndexInProcessBlockBuffer (false, bus, 0), options.sampleRate, options.bits));
    }
    return targets;
}

// True while the output gain, any part gain or any part pan smoother is still ramping.
bool gainsAreGliding (const TorvanelAudioProcessor& processor)
{
    auto gliding = [] (const auto& smoothers)
    { return std::any_of (smoothers.begin(), smoothers.end(), [] (const auto& s) { return s.isSmoothing(); }); };
    return processor.outputGainSmoother.isSmoothing() || gliding (processor.partGainSmoothers)
           || gliding (processor.partPanSmoothers);
}

// A prepared processor glides its output, level and pan gains from where they stood to the
// kit's settings over the ramp time. Silent blocks until they have arrived, so that time 0
// of the file already plays at full level. The first block also builds the voices the
// polyphony setting asks for.
void preRoll (TorvanelAudioProcessor& processor, int blockSize)
{
    juce::AudioBuffer<float> silence (processor.getTotalNumOutputChannels(), blockSize);
    juce::MidiBuffer none;
    // There is no cap on the number of blocks; the loop ends only once every smoother reports that
    // it has arrived.
    do
        processor.processBlock (silence, none);
    while (gainsAreGliding (processor));
}

bool anyVoiceSounding (TorvanelAudioProcessor& processor)
{
    // Each voice in synth is read as a TorvanelSynthVoice.
    for (int i = 0; i < processor.synth.getNumVoices(); ++i)
        if (static_cast<TorvanelSynthVoice*> (processor.synth.getVoice (i))->isSounding())
            return true;
    return false;
}

class Progress
{
public:
    // The bar is shown only when stderr is a terminal and the expected length is over 20 seconds,
    // so piped output and short renders get no carriage returns.
    explicit Progress (double expectedSeconds) : enabled (isatty (STDERR_FILENO) && expectedSeconds > 20.0) {}

    void show (std::ostream& err, double fraction)
    {
        // Redraws only when the whole percent changes. The bar is 50 columns with one # per 2
        // percent, so 37% draws 18 # and 32 spaces.
        const int percent = juce::jlimit (0, 100, (int) (fraction * 100.0));
        if (! enabled || percent == lastPercent)
            return;
        lastPercent = percent;
        err << "\r[" << std::string ((size_t) percent / 2, '#') << std::string (50 - (size_t) percent / 2, ' ') << "] "
            << percent << "%" << std::flush;
    }

    void done (std::ostream& err)
    {
        // Ends the line only if a bar was drawn.
        if (enabled && lastPercent >= 0)
            err << "\n";
    }

private:
    bool enabled;
    int lastPercent = -1;
};

// The events from `nextEvent` on that fall in the block of `length` samples at `position`,
// timed from the block's start; `nextEvent` moves past them.
void fillBlockMidi (juce::MidiBuffer& midi, const std::vector<TimedMessage>& events, size_t& nextEvent,
                    juce::int64 position, juce::int64 length, double rate)
{
    midi.clear();
    while (nextEvent < events.size())
    {
        // Times are rounded to the nearest sample. At 44100 Hz, an event at 0.5 s lands on sample
        // 22050, and in the block of 64 samples that starts at 22016 it gets offset 34.
        const auto at = (juce::int64) std::llround (events[nextEvent].seconds * rate);
        // Events are sorted, so the first event past the block ends the scan and is left for the
        // next block.
        if (at >= position + length)
            break;
        midi.addEvent (events[nextEvent].message, (int) (at - position));
        ++nextEvent;
    }
}

// Runs blocks until a fixed --length is reached. Otherwise it runs until every event has been
// sent, no voice sounds and the tail has passed, capped at longestRenderSeconds.
void render (TorvanelAudioProcessor& processor, const RenderOptions& options, const std::vector<TimedMessage>& events,
             std::vector<std::unique_ptr<WavTarget>>& targets, std::ostream& err)
{
    const double rate = options.sampleRate;
    const int blockSize = options.blockSize;
    const auto lastEventSample = events.empty() ? (juce::int64) 0 : (juce::int64) std::llround (events.back().seconds * rate);
    // -1 means no fixed length; a --length of 1.5 s at 48000 Hz gives 72000 samples.
    const auto fixedLength = options.lengthSeconds > 0.0 ? (juce::int64) std::llround (options.lengthSeconds * rate) : (juce::int64) -1;
    const auto tailSamples = (juce::int64) std::llround (dcFilterTailSeconds * rate);
    const auto longest = (juce::int64) (longestRenderSeconds * rate);

    juce::AudioBuffer<float> block (processor.getTotalNumOutputChannels(), blockSize);
    juce::MidiBuffer midi;
    size_t nextEvent = 0;
    juce::int64 position = 0, silentSince = -1;
    // Progress expects either the --length or the time of the last event; with no events and no
    // length it gets 0 seconds, which keeps the bar off.
    Progress progress (fixedLength > 0 ? options.lengthSeconds : events.empty() ? 0.0 : events.back().seconds);

    for (;;)
    {
        juce::int64 length = blockSize;
        if (fixedLength >= 0)
            length = juce::jmin (length, fixedLength - position);
        if (length <= 0)
            break;

        fillBlockMidi (midi, events, nextEvent, position, length, rate);
        // Reuses the allocated memory when the last block is shorter.
        block.setSize (block.getNumChannels(), (int) length, false, false, true);
        processor.processBlock (block, midi);
        for (auto& target : targets)
            target->write (block);
        position += length;
        // Divides by the last event's sample, floored at 1 so that all events at time 0 cause no
        // division by zero; Progress clamps anything above 100%.
        progress.show (err, fixedLength > 0 ? (double) position / (double) fixedLength
                                            : (double) position / (double) juce::jmax ((juce::int64) 1, lastEventSample));

        if (fixedLength < 0)
        {
            // Until the last hit has ended, then the DC filter's tail.
            const bool finished = nextEvent >= events.size() && ! anyVoiceSounding (processor);
            // silentSince is set once, at the end of the first block in which nothing is left to
            // play, and is never reset afterwards.
            if (finished && silentSince < 0)
                silentSince = position;
            if ((silentSince >= 0 && position - silentSince >= tailSamples) || position >= longest)
                break;
        }
    }
    progress.done (err);
}

void listKits (TorvanelAudioProcessor& processor, std::ostream& out)
{
    for (const auto& name : processor.kitLibrary.getNames())
        out << name << "\n";
}

void listSounds (TorvanelAudioProcessor& processor, std::ostream& out)
{
    for (const auto& name : processor.soundLibrary.getNames())
        out << name << "\n";
}

void listParams (TorvanelAudioProcessor& processor, std::ostream& out)
{
    const auto& all = processor.getParameters();
    for (int i = 0; i < all.size(); ++i)
    {
        // Prints one tab-separated line per parameter: index, ID, name of up to 1024 characters,
        // range start and end, default value in real units, and label.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (all[i]);
        const auto& range = p->getNormalisableRange();
        out << i << "\t" << p->getParameterID() << "\t" << p->getName (1024) << "\t" << range.start << "\t" << range.end
            << "\t" << p->convertFrom0to1 (p->getDefaultValue()) << "\t" << p->getLabel() << "\n";
    }
}
} // namespace

// Listing options end the run before any input is read. Events are collected before loading, so a
// bad MIDI file fails before any kit is loaded, and --set values come after the kit and sounds, so
// they override them.
int run (const RenderOptions& options, std::ostream& out, std::ostream& err)
{
    try
    {
        TorvanelAudioProcessor processor;
        if (options.listKits || options.listSounds || options.listParams)
        {
            if (options.listKits) listKits (processor, out);
            if (options.listSounds) listSounds (processor, out);
            if (options.listParams) listParams (processor, out);
            return success;
        }

        const auto events = collectEvents (options);
        if (options.kit.isNotEmpty())
            loadKit (processor, options.kit);
        for (const auto& sound : options.sounds)
            loadSound (processor, sound);
        for (const auto& setting : options.settings)
            applySetting (processor, setting);

        if (options.saveKitFile.isNotEmpty())
        {
            // The kit name is written into the state before the state is copied for saving.
            processor.writeKitNameToState();
            const auto result = PresetsManager::savePreset (processor.parameters.copyState(), resolve (options.saveKitFile));
            if (result.failed())
                throw Failure { writeFailure, result.getErrorMessage() + " (" + options.saveKitFile + ")" };
        }
        // Without --out, for example with --save-kit alone, the run ends here without rendering.
        if (options.outFile.isEmpty())
            return success;

        processor.multiOutEnabled = options.stems;
        processor.prepareToPlay (options.sampleRate, options.blockSize);
        preRoll (processor, options.blockSize);
        // Seeding after the pre-roll makes the render start from the seed however many silent
        // blocks ran.
        if (options.hasSeed)
        {
            processor.seedVoiceGenerators (options.seed);
            processor.randomizer.setSeed (options.seed);
        }

        auto targets = openTargets (processor, options);
        render (processor, options, events, targets, err);
        // Every target finishes before any is reported, so a failed move stops the run before any
        // result line is printed.
        for (auto& target : targets)
            target->finish();
        for (auto& target : targets)
            target->report (out, err, options.bits);
        return success;
    }
    catch (const Failure& failure)
    {
        // The prefix matches the warning lines that report writes.
        err << "torvanel-render: " << failure.message << "\n";
        return failure.code;
    }
}
} // namespace torvanel::render
