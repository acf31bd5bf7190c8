// Prints what the engine costs at 48 kHz, in thread CPU time: one voice per rendered sample;
// whole blocks of 64 and 512 samples idle and with 1 to 16 voices sounding, on the main
// stereo pair, on the default 24 channels and in multi-output mode with all 16 buses
// (median, 99th percentile and worst block); the same after another plug-in left the upper
// halves of the vector registers dirty; a table of the share of one core; the offline
// renderer's speed on the demo beat; blocks that each carry a MIDI program change; and the
// editor's time from construction to first paint. It runs in a fresh home folder of its own,
// so the user's presets are neither read nor touched.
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
#include <ctime>
#include <sstream>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
using Clock = std::chrono::steady_clock;

double nanosecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::nano> (Clock::now() - start).count();
}

// CPU time of the calling thread: what the block costs, not what the scheduler adds.
double threadNanoseconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return 1.0e9 * (double) t.tv_sec + (double) t.tv_nsec;
}

struct Figures
{
    double median, p99, worst;
};

Figures summarise (std::vector<double> samples)
{
    std::sort (samples.begin(), samples.end());
    return { samples[samples.size() / 2], samples[(samples.size() * 99) / 100], samples.back() };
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
    bool programChanges = false; // every timed block changes the program (editor closed)
};

void setUpProcessor (TorvanelAudioProcessor& processor, Outputs outputs)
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
        set ("Pitch_Env_Loop", 1.0f);
        set ("Pitch_Env_Depth", 30.0f);
        set ("Cutoff_Prob", 0.5f);
    }
    auto* polyphony = processor.parameters.getParameter ("polyphony");
    polyphony->setValueNotifyingHost (polyphony->convertTo0to1 (2.0f));

    auto layout = processor.getBusesLayout();
    for (int bus = 0; bus < layout.outputBuses.size(); ++bus)
    {
        const bool enabled = bus == 0 || outputs == Outputs::allBuses || (outputs == Outputs::defaultLayout && bus < 12);
        layout.outputBuses.getReference (bus) = enabled ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::disabled();
    }
    processor.setBusesLayout (layout);
    processor.multiOutEnabled = outputs == Outputs::allBuses;
}

Figures benchmarkProcessBlock (const BlockCase& c)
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

    // Rounds of hits of two seconds, each measured well inside them.
    const int blocksPerRound = (int) (1.5 * sampleRate / c.blockSize);
    const int rounds = juce::jmax (1, 3000 / blocksPerRound);
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round)
    {
        midi.clear();
        for (int note = 36; note < 36 + c.voices; ++note)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, 1.0f), 0);
        processor.processBlock (buffer, midi);
        midi.clear();
        for (int warmUp = 0; warmUp < 20; ++warmUp)
            processor.processBlock (buffer, midi);

        for (int b = 0; b < blocksPerRound; ++b)
        {
            if (c.dirtyVectorState)
                dirtyUpperVectorState();
            if (c.programChanges)
            {
                midi.clear();
                midi.addEvent (juce::MidiMessage::programChange (1, b % 4), 0);
            }
            const double start = threadNanoseconds();
            processor.processBlock (buffer, midi);
            times.push_back (threadNanoseconds() - start);
        }
    }
    cleanUpperVectorState(); // the next case starts clean
    return summarise (times);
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

    std::printf ("processBlock at 48 kHz, thread CPU time per block:\n");
    std::printf ("%-6s %-7s %-12s %-6s %10s %10s %10s %9s\n", "block", "voices", "outputs", "dirty", "median us",
                 "p99 us", "worst us", "p99/med");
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
                table[i][sizeIndex] = percentOfCore (f.median, blockSize);
            std::printf ("%-6d %-7s %-12s %-6s %10.2f %10.2f %10.2f %9.2f\n", blockSize,
                         c.voices == 0 ? "idle" : std::to_string (c.voices).c_str(), describe (c.outputs),
                         c.dirtyVectorState ? "yes" : "no", f.median / 1000.0, f.p99 / 1000.0, f.worst / 1000.0,
                         f.p99 / f.median);
        }
    }

    std::printf ("\nshare of one core at 48 kHz, stereo (median block):\n%-8s %12s %12s\n", "voices", "64 samples",
                 "512 samples");
    for (int v = 0; v < 5; ++v)
        std::printf ("%-8s %11.3f%% %11.3f%%\n", voiceCounts[v] == 0 ? "idle" : std::to_string (voiceCounts[v]).c_str(),
                     table[v][0], table[v][1]);

    fillMidiFolder();
    const auto programs = benchmarkProcessBlock ({ 64, 16, Outputs::stereo, false, true });
    std::printf ("\nprocessBlock 64 samples, 16 voices, a program change in every block: median %.2f us, "
                 "p99 %.2f us, worst %.2f us (%.1f%% of one core at worst)\n",
                 programs.median / 1000.0, programs.p99 / 1000.0, programs.worst / 1000.0, percentOfCore (programs.worst, 64));

    std::printf ("\noffline renderer, demo beat at 48 kHz: %.1f x real time\n", rendererSpeed());

    const auto editor = benchmarkEditorOpening();
    std::printf ("editor, construction to first paint at 860 x 630: median %.1f ms, worst %.1f ms\n",
                 editor.median / 1.0e6, editor.worst / 1.0e6);
    juce::File (home).deleteRecursively();
    return 0;
}
