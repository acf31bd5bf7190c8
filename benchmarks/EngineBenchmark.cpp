// Prints what the engine costs at 48 kHz, in thread CPU time: one voice per rendered sample;
// whole blocks of 64 and 512 samples idle and with 1 to 16 voices sounding in every timed
// block, on the main stereo pair, on the default 24 channels and in multi-output mode with all
// 16 buses (median, 99th percentile and worst block, and the spread of each block's own work
// over repeats of the same hits); the same after another plug-in left the upper halves of the
// vector registers dirty; a table of the share of one core; the offline renderer's speed on
// the demo beat; blocks that each carry a MIDI program change; and the editor's time from
// construction to first paint. It runs in a fresh home folder of its own, so the user's
// presets are neither read nor touched.
#include "BenchmarkFigures.h"
#include "OfflineRenderer.h"
#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"
#include "presets/PresetsManager.h"
#include "voice/TorvanelSynthSound.h"
#include "voice/TorvanelSynthVoice.h"
#include "voice/TorvanelSynthesiser.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace
{
using benchmark::Figures;
using benchmark::summarise;
using benchmark::threadNanoseconds;

constexpr double sampleRate = 48000.0;
using Clock = std::chrono::steady_clock;

double nanosecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::nano> (Clock::now() - start).count();
}

// Leaves the upper halves of the vector registers dirty, as a plug-in using 256-bit code
// without clearing them afterwards does.
void dirtyUpperVectorState()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool hasAvx = __builtin_cpu_supports ("avx");
    if (hasAvx)
    {
        static const float one = 1.0f;
        asm volatile ("vbroadcastss %0, %%ymm15" : : "m"(one) : "xmm15");
    }
#endif
}

void cleanUpperVectorState()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool hasAvx = __builtin_cpu_supports ("avx");
    if (hasAvx)
        asm volatile ("vzeroupper");
#endif
}

// A busy sound: FM, feedback, resonance, drive, a looping pitch envelope and a long release.
void setBusySound (PartVoiceSettings& s)
{
    s.fm.carrierFrequency = 110.0f;
    s.fm.modulatorFrequency = 1370.0f;
    s.fm.fmDepth = 0.4f;
    s.fm.feedbackAmount = 0.5f;
    s.filter.cutoff = 3000.0f;
    s.filter.resonance = 0.6f;
    s.filter.modDepth = 0.5f;
    s.pitchEnv.depth = 0.3f;
    s.pitchEnv.loop = true;
    s.pitchEnv.release = 80.0f;
    s.ampEnv.attack = 1.0f;
    s.ampEnv.release = 2000.0f;
    s.driveGain = 10.0f;
}

Figures benchmarkOneVoice()
{
    TorvanelSynthesiser synth;
    auto* voice = new TorvanelSynthVoice();
    synth.addVoice (voice);
    synth.addSound (new TorvanelSynthSound());
    synth.setCurrentPlaybackSampleRate (sampleRate);

    TorvanelSynthVoice::AllPartSettings settings {};
    for (auto& part : settings)
        setBusySound (part);
    voice->setPartSettings (settings);

    const int blockSize = 512;
    juce::AudioBuffer<float> buffer (12, blockSize);
    std::vector<double> perSample;
    for (int run = -20; run < 400; ++run)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
        synth.renderNextBlock (buffer, midi, 0, blockSize); // start the hit outside the timing
        buffer.clear();
        const double start = threadNanoseconds();
        synth.renderNextBlock (buffer, {}, 0, blockSize);
        if (run >= 0) // the first runs warm the caches
            perSample.push_back ((threadNanoseconds() - start) / blockSize);
    }
    return summarise (perSample);
}

enum class Outputs
{
    stereo,        // the main pair only
    defaultLayout, // the twelve buses enabled at construction: 24 channels, mixed to the main pair
    allBuses       // multi-output mode with all sixteen buses: 32 channels
};

struct BlockCase
{
    int blockSize;
    int voices; // sounding voices, 0 for idle
    Outputs outputs = Outputs::stereo;
    bool dirtyVectorState = false;
    bool programChanges = false; // every timed block after a round's first changes the program (editor closed)
};

// The busy sound on every part. Every hit lasts its full two seconds: no release offset
// shortens it, every trigger fires.
void setBusyParameters (TorvanelAudioProcessor& processor)
{
    for (int part = 0; part < 12; ++part)
    {
        auto set = [&] (const char* base, float value)
        {
            auto* p = processor.parameters.getParameter (TorvanelAudioProcessor::createParamUID (base, part, 1).getParamID());
            p->setValueNotifyingHost (p->convertTo0to1 (value));
        };
        set ("FM_Depth", 40.0f);
        set ("Oscillator_Feedback", 50.0f);
        set ("Resonance", 60.0f);
        set ("Amp_Env_Release", 2000.0f);
        set ("Amp_Env_Release_Prob", 0.0f);
        set ("Trigger_Probability", 100.0f);
        set ("Pitch_Env_Loop", 1.0f);
        set ("Pitch_Env_Depth", 30.0f);
        set ("Cutoff_Prob", 0.5f);
    }
    auto* polyphony = processor.parameters.getParameter ("polyphony");
    polyphony->setValueNotifyingHost (polyphony->convertTo0to1 (2.0f));
}

void setUpProcessor (TorvanelAudioProcessor& processor, Outputs outputs)
{
    setBusyParameters (processor);
    auto layout = processor.getBusesLayout();
    for (int bus = 0; bus < layout.outputBuses.size(); ++bus)
    {
        const bool enabled = bus == 0 || outputs == Outputs::allBuses || (outputs == Outputs::defaultLayout && bus < 12);
        layout.outputBuses.getReference (bus) = enabled ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::disabled();
    }
    processor.setBusesLayout (layout);
    processor.multiOutEnabled = outputs == Outputs::allBuses;
}

int soundingVoices (TorvanelAudioProcessor& processor)
{
    int count = 0;
    for (int v = 0; v < processor.synth.getNumVoices(); ++v)
        if (auto* voice = dynamic_cast<TorvanelSynthVoice*> (processor.synth.getVoice (v)))
            count += voice->isSounding() ? 1 : 0;
    return count;
}

// A round's hits start together in its first block and sound through all its blocks: 1.5 s,
// shorter than a hit. Before it, untimed, the previous round's hits play out. (Rounds that
// overlapped rendered twice the voices in their first 0.4 s, so the 99th percentile of the 1,
// 4 and 8 voice cases was that of 2, 8 and 16 voices.)
struct Rounds
{
    static constexpr int repeats = 5; // each pattern of hits is played this many times
    int blocks;                       // timed blocks per round
    int patterns;
    std::vector<double> times; // [(pattern * repeats + repeat) * blocks + block]
    int blocksWithOtherVoiceCounts = 0;

    explicit Rounds (int blockSize)
        : blocks ((int) (1.5 * sampleRate / blockSize)),
          // at least two patterns and 4000 timed blocks
          patterns (std::max (2, (4000 + repeats * blocks - 1) / (repeats * blocks))),
          times ((size_t) (patterns * repeats * blocks))
    {
    }
};

// Untimed: renders until every hit has played out, then prepares again, which clears the
// voices' filter and feedback memory, so that each repeat of a pattern computes the same
// samples; the parameter snapshot that preparing asks for is taken here too.
void startFromSilence (TorvanelAudioProcessor& processor, juce::AudioBuffer<float>& buffer, int blockSize)
{
    juce::MidiBuffer none;
    for (int b = 0; b * blockSize < (int) (10.0 * sampleRate) && soundingVoices (processor) > 0; ++b)
        processor.processBlock (buffer, none);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.processBlock (buffer, none);
}

// Plays one round of `pattern`'s hits; times its blocks into `times` unless it is null.
void playRound (TorvanelAudioProcessor& processor, juce::AudioBuffer<float>& buffer, const BlockCase& c, int pattern,
                Rounds& rounds, double* times)
{
    if (c.programChanges) // the last round's programs replaced the busy sound
        setBusyParameters (processor);
    startFromSilence (processor, buffer, c.blockSize);
    processor.seedVoiceGenerators (pattern + 1);
    juce::MidiBuffer midi;
    for (int b = 0; b < rounds.blocks; ++b)
    {
        midi.clear();
        if (b == 0)
            for (int note = 36; note < 36 + c.voices; ++note)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 1.0f), 0);
        else if (c.programChanges)
            midi.addEvent (juce::MidiMessage::programChange (1, b % 4), 0);
        if (c.dirtyVectorState)
            dirtyUpperVectorState();

        const double start = threadNanoseconds();
        processor.processBlock (buffer, midi);
        const double elapsed = threadNanoseconds() - start;
        if (times != nullptr)
        {
            times[b] = elapsed;
            rounds.blocksWithOtherVoiceCounts += soundingVoices (processor) != c.voices ? 1 : 0;
        }
    }
}

struct BlockFigures
{
    Figures all;          // every timed block as measured
    double ownP99Median;  // p99 / median of each block's least time over the repeats of its pattern
    int blocksWithOtherVoiceCounts;
};

// The least of a block's times over the repeats of the same work: its own cost, without the
// interrupts and preemptions that land in one repeat or another.
std::vector<double> leastOverRepeats (const Rounds& rounds)
{
    std::vector<double> least;
    for (int p = 0; p < rounds.patterns; ++p)
        for (int b = 0; b < rounds.blocks; ++b)
        {
            double t = rounds.times[(size_t) (p * Rounds::repeats * rounds.blocks + b)];
            for (int r = 1; r < Rounds::repeats; ++r)
                t = std::min (t, rounds.times[(size_t) ((p * Rounds::repeats + r) * rounds.blocks + b)]);
            least.push_back (t);
        }
    return least;
}

BlockFigures benchmarkProcessBlock (const BlockCase& c)
{
    TorvanelAudioProcessor processor;
    setUpProcessor (processor, c.outputs);
    processor.prepareToPlay (sampleRate, c.blockSize);

    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), c.blockSize);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi); // switch to sixteen voices
    // The level and pan ramps from construction to the kit's values take 60 ms, during which
    // even silent parts step their ramps sample by sample; the figures are the steady state's.
    for (int settled = 0; settled * c.blockSize < (int) (0.1 * sampleRate); ++settled)
        processor.processBlock (buffer, midi);

    Rounds rounds (c.blockSize);
    playRound (processor, buffer, c, 0, rounds, nullptr); // warms the caches
    // Each pattern's plays are spread over the whole case, so that a stretch of time in which
    // the machine is slower does not take all of them.
    for (int r = 0; r < Rounds::repeats; ++r)
        for (int p = 0; p < rounds.patterns; ++p)
            playRound (processor, buffer, c, p, rounds,
                       rounds.times.data() + (size_t) ((p * Rounds::repeats + r) * rounds.blocks));
    cleanUpperVectorState(); // the next case starts clean

    const auto own = summarise (leastOverRepeats (rounds));
    return { summarise (rounds.times), own.p99 / own.median, rounds.blocksWithOtherVoiceCounts };
}

const char* describe (Outputs outputs)
{
    switch (outputs)
    {
        case Outputs::stereo: return "stereo";
        case Outputs::defaultLayout: return "24 channels";
        case Outputs::allBuses: return "16 buses";
    }
    return "";
}

// A case is what it says only if each timed block rendered its voices; says so when not.
void reportOtherVoiceCounts (const BlockFigures& f, const BlockCase& c)
{
    if (f.blocksWithOtherVoiceCounts > 0)
        std::printf ("       ^ %d timed blocks ended with other than %d voices sounding\n", f.blocksWithOtherVoiceCounts,
                     c.voices);
}

double percentOfCore (double blockNanoseconds, int blockSize)
{
    return 100.0 * blockNanoseconds / (1.0e9 * blockSize / sampleRate);
}

// The demo beat through the offline renderer: seconds of audio per second of CPU time.
double rendererSpeed()
{
    const auto out = juce::File::createTempFile (".wav");
    torvanel::render::RenderOptions options;
    options.midiFile = TORVANEL_DEMO_BEAT;
    options.outFile = out.getFullPathName();
    options.seed = 1;

    std::ostringstream messages, errors;
    const double start = threadNanoseconds();
    const int code = torvanel::render::run (options, messages, errors);
    const double seconds = (threadNanoseconds() - start) / 1.0e9;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (out));
    const double audioSeconds = reader != nullptr ? (double) reader->lengthInSamples / reader->sampleRate : 0.0;
    reader.reset();
    out.deleteFile();
    return code == 0 ? audioSeconds / seconds : 0.0;
}

// Kits for programs 0 to 3 in the program-change folder: four factory kits as kit files.
void fillMidiFolder()
{
    using torvanel::PresetsManager;
    PresetsManager::createPresetFolders();
    TorvanelAudioProcessor maker;
    for (int kit = 0; kit < 4; ++kit)
        PresetsManager::savePreset (juce::ValueTree::fromXml (*maker.kitLibrary.getElement (kit)),
                                    PresetsManager::midiFolder().getChildFile (juce::String (kit) + ".tvp"));
}

// Construction of the editor, its first timer tick and one paint of the whole window.
Figures benchmarkEditorOpening()
{
    TorvanelAudioProcessor processor;
    std::vector<double> times;
    for (int run = -2; run < 20; ++run)
    {
        const auto start = Clock::now();
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        dynamic_cast<TorvanelAudioProcessorEditor&> (*editor).getMainComponent().timerCallback();
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        juce::Graphics g (image);
        editor->paintEntireComponent (g, false);
        if (run >= 0)
            times.push_back (nanosecondsSince (start));
    }
    return summarise (times);
}
} // namespace

int main()
{
    std::string home = "/tmp/torvanel-benchmark-home-XXXXXX";
    if (mkdtemp (home.data()) == nullptr)
        return 1;
    setenv ("HOME", home.c_str(), 1);
    juce::ScopedJuceInitialiser_GUI juce;

    const auto voice = benchmarkOneVoice();
    std::printf ("one voice, 48 kHz: median %.1f ns/sample, worst %.1f ns/sample\n\n", voice.median, voice.worst);

    std::printf ("processBlock at 48 kHz, thread CPU time per block, every block with the given voices sounding\n"
                 "(own: each block's least time over five plays of the same hits, i.e. without interrupts and\n"
                 "preemption; its p99/median is the spread of the work itself):\n");
    std::printf ("%-6s %-7s %-12s %-6s %10s %10s %10s %9s %9s\n", "block", "voices", "outputs", "dirty", "median us",
                 "p99 us", "worst us", "p99/med", "own p/m");
    const int voiceCounts[] = { 0, 1, 4, 8, 16 };
    double table[5][2] {};
    for (int sizeIndex = 0; sizeIndex < 2; ++sizeIndex)
    {
        const int blockSize = sizeIndex == 0 ? 64 : 512;
        std::vector<BlockCase> cases;
        for (int v = 0; v < 5; ++v)
            cases.push_back ({ blockSize, voiceCounts[v] });
        cases.push_back ({ blockSize, 0, Outputs::defaultLayout });
        cases.push_back ({ blockSize, 16, Outputs::defaultLayout });
        cases.push_back ({ blockSize, 0, Outputs::allBuses });
        cases.push_back ({ blockSize, 16, Outputs::allBuses });
        cases.push_back ({ blockSize, 16, Outputs::stereo, true });

        for (size_t i = 0; i < cases.size(); ++i)
        {
            const auto& c = cases[i];
            const auto f = benchmarkProcessBlock (c);
            if (i < 5)
                table[i][sizeIndex] = percentOfCore (f.all.median, blockSize);
            std::printf ("%-6d %-7s %-12s %-6s %10.2f %10.2f %10.2f %9.2f %9.2f\n", blockSize,
                         c.voices == 0 ? "idle" : std::to_string (c.voices).c_str(), describe (c.outputs),
                         c.dirtyVectorState ? "yes" : "no", f.all.median / 1000.0, f.all.p99 / 1000.0,
                         f.all.worst / 1000.0, f.all.p99 / f.all.median, f.ownP99Median);
            reportOtherVoiceCounts (f, c);
        }
    }

    std::printf ("\nshare of one core at 48 kHz, stereo (median block):\n%-8s %12s %12s\n", "voices", "64 samples",
                 "512 samples");
    for (int v = 0; v < 5; ++v)
        std::printf ("%-8s %11.3f%% %11.3f%%\n", voiceCounts[v] == 0 ? "idle" : std::to_string (voiceCounts[v]).c_str(),
                     table[v][0], table[v][1]);

    fillMidiFolder();
    const BlockCase programCase { 64, 16, Outputs::stereo, false, true };
    const auto programFigures = benchmarkProcessBlock (programCase);
    const auto& programs = programFigures.all;
    std::printf ("\nprocessBlock 64 samples, 16 voices, a program change in every block: median %.2f us, "
                 "p99 %.2f us, worst %.2f us (%.1f%% of one core at worst)\n",
                 programs.median / 1000.0, programs.p99 / 1000.0, programs.worst / 1000.0, percentOfCore (programs.worst, 64));
    reportOtherVoiceCounts (programFigures, programCase);

    std::printf ("\noffline renderer, demo beat at 48 kHz: %.1f x real time\n", rendererSpeed());

    const auto editor = benchmarkEditorOpening();
    std::printf ("editor, construction to first paint at 860 x 630: median %.1f ms, worst %.1f ms\n",
                 editor.median / 1.0e6, editor.worst / 1.0e6);
    juce::File (home).deleteRecursively();
    return 0;
}
