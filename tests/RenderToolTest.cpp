/*
 * Tests the command-line offline renderer end to end: how it parses notes, parts and options, the
 * exit codes and stderr lines of failed runs, and the WAV files it writes (format, length, stems,
 * repeatability under a seed). It also covers kit saving and the listings, the peak line and clip
 * warning, and the independence of the per-voice random streams. Each render test builds an
 * argument list and passes it to runCommand, which parses it and calls run with string streams in
 * place of stdout and stderr. The written files are then read back with the WAV reader and
 * compared by bytes or by samples.
 */
#include "TestHelpers.h"

#include "OfflineRenderer.h"
#include "RenderOptions.h"
#include "pgrn/random/SeedMixing.h"
#include "presets/PresetsManager.h"
#include "voice/TorvanelSynthVoice.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <sstream>

using namespace torvanel::render;
using testing_helpers::scratchFile;

namespace
{
// The exit code of one run and everything it printed to stdout and stderr.
struct Outcome
{
    int code;
    std::string out, err;
};

// A parse error returns at once with usageError and the parser's message as err, so run is never
// called, out stays empty and no file is written.
Outcome runCommand (const juce::StringArray& arguments)
{
    const auto parsed = parseCommandLine (arguments);
    if (parsed.error.isNotEmpty())
        return { usageError, {}, parsed.error.toStdString() };
    // String streams stand in for stdout and stderr so the tests can search the text and count its
    // lines.
    std::ostringstream out, err;
    const int code = run (parsed.options, out, err);
    return { code, out.str(), err.str() };
}

// The demo MIDI file is found two folders above TORVANEL_TEST_DATA_DIR, under resources/demo.
juce::String demoBeat()
{
    return juce::File (TORVANEL_TEST_DATA_DIR).getParentDirectory().getParentDirectory()
        .getChildFile ("resources/demo/demo-beat.mid").getFullPathName();
}

// Passing true makes the reader own the released input stream. The result is null when no WAV
// reader could be made.
std::unique_ptr<juce::AudioFormatReader> openWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    return std::unique_ptr<juce::AudioFormatReader> (wav.createReaderFor (file.createInputStream().release(), true));
}

// Each voice is cast to TorvanelSynthVoice, so every voice of the processor's synth must be of
// that type.
bool anyVoiceSounding (TorvanelAudioProcessor& processor)
{
    for (int i = 0; i < processor.synth.getNumVoices(); ++i)
        if (static_cast<TorvanelSynthVoice*> (processor.synth.getVoice (i))->isSounding())
            return true;
    return false;
}

// Returns an empty buffer when the file can't be opened. Otherwise it reads the whole file in one
// call, with both channel flags set so left and right are filled.
juce::AudioBuffer<float> readWav (const juce::File& file)
{
    auto reader = openWav (file);
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

// Renders one command line to `file`, which is added as --out.
Outcome renderTo (const juce::File& file, juce::StringArray arguments)
{
    // --out is appended after the caller's arguments, so every option the caller gave comes before
    // it.
    arguments.addArray ({ "--out", file.getFullPathName() });
    return runCommand (arguments);
}
} // namespace

// Notes are written as NOTE, NOTE@SECONDS, NOTE:VELOCITY or NOTE@SECONDS:VELOCITY. The time
// defaults to 0 and the velocity to 127. The note must lie in 0..127, the velocity in 1..127 and
// the time must not be negative, and an empty field after @ or : is rejected.
TEST (RenderOptions, NotesPartsAndBadCommandLines)
{
    struct NoteCase
    {
        const char* text;
        bool ok;
        int note;
        double seconds;
        int velocity;
    };
    const NoteCase notes[] = { { "36", true, 36, 0.0, 127 }, { "38@0.5", true, 38, 0.5, 127 }, { "42@1.25:64", true, 42, 1.25, 64 },
                               { "40:1", true, 40, 0.0, 1 }, { "128", false }, { "-1", false }, { "36:0", false },
                               { "36:128", false }, { "36@", false }, { "36@-1", false }, { "x", false }, { "36:", false } };
    for (const auto& c : notes)
    {
        NoteEvent note;
        EXPECT_EQ (parseNote (c.text, note), c.ok) << c.text;
        // The fields are checked only for accepted text, since a rejected parse leaves nothing to
        // compare.
        if (c.ok)
        {
            EXPECT_EQ (note.note, c.note);
            EXPECT_DOUBLE_EQ (note.seconds, c.seconds);
            EXPECT_EQ (note.velocity, c.velocity);
        }
    }

    // A part is a note name from C to B, where a lower-case flat such as "db" counts (it gives 1,
    // the same as C#), or an index from 0 to 11. Anything else, the empty text included, gives -1.
    const std::pair<const char*, int> parts[] = { { "C", 0 }, { "C#", 1 }, { "db", 1 }, { "A#", 10 }, { "B", 11 },
                                                  { "0", 0 }, { "11", 11 }, { "12", -1 }, { "H", -1 }, { "", -1 } };
    for (auto [text, part] : parts)
        EXPECT_EQ (parsePart (text), part) << text;

    // Each of these fails in the parser alone: an unknown flag, --out with no value, --out with
    // nothing to render, a note with no --out, 20 bits, the part name H, --set with no value, a
    // zero block size and a sample rate that isn't a number.
    const std::vector<juce::StringArray> usageErrors = {
        { "--bogus" }, { "--out" }, { "--out", "x.wav" }, { "--note", "36" }, { "--bits", "20", "--note", "36", "--out", "x.wav" },
        { "--sound", "H=KICK_Fat", "--note", "36", "--out", "x.wav" }, { "--set", "C_Level", "--note", "36", "--out", "x.wav" },
        { "--block-size", "0", "--note", "36", "--out", "x.wav" }, { "--sample-rate", "fast", "--note", "36", "--out", "x.wav" },
    };
    for (const auto& args : usageErrors)
        EXPECT_TRUE (parseCommandLine (args).error.isNotEmpty()) << args.joinIntoString (" ");
}

// These pass the parser but fail once run opens its inputs. Each must return inputError and print
// exactly one stderr line with the tool's prefix, and none may create the output file.
TEST (RenderTool, InputErrorsWriteNothing)
{
    const auto out = scratchFile ("failed.wav");
    // The file is deleted first so that the exists check below can only pass if no run creates it.
    out.deleteFile();
    const auto junk = scratchFile ("junk.mid");
    // The same junk file serves both as a MIDI file and as a kit file.
    junk.replaceWithText ("this is not a MIDI file");
    const std::vector<juce::StringArray> inputErrors = {
        { "--midi", scratchFile ("missing.mid").getFullPathName(), "--out", out.getFullPathName() },
        { "--midi", junk.getFullPathName(), "--out", out.getFullPathName() },
        { "--kit", "No_Such_Kit", "--note", "36", "--out", out.getFullPathName() },
        { "--kit", junk.getFullPathName(), "--note", "36", "--out", out.getFullPathName() },
        { "--sound", "C=No_Such_Sound", "--note", "36", "--out", out.getFullPathName() },
        { "--set", "C_Nothing=1", "--note", "36", "--out", out.getFullPathName() },
        { "--set", "C_Level=20", "--note", "36", "--out", out.getFullPathName() },
    };
    for (const auto& args : inputErrors)
    {
        const auto outcome = runCommand (args);
        EXPECT_EQ (outcome.code, inputError) << args.joinIntoString (" ");
        EXPECT_NE (outcome.err.find ("torvanel-render: "), std::string::npos);
        EXPECT_EQ (std::count (outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
        EXPECT_FALSE (out.exists());
    }
}

// Two renders with seed 42 must match byte for byte, and seed 43 must give different bytes.
TEST (RenderTool, SeededRendersAreByteForByteRepeatable)
{
    const auto a = scratchFile ("a.wav"), b = scratchFile ("b.wav"), c = scratchFile ("c.wav");
    const juce::StringArray common { "--midi", demoBeat(), "--kit", "Glitch_Kit", "--seed", "42" };
    auto args = common;
    args.addArray ({ "--out", a.getFullPathName() });
    ASSERT_EQ (runCommand (args).code, success);
    args = common;
    args.addArray ({ "--out", b.getFullPathName() });
    ASSERT_EQ (runCommand (args).code, success);
    args = { "--midi", demoBeat(), "--kit", "Glitch_Kit", "--seed", "43", "--out", c.getFullPathName() };
    ASSERT_EQ (runCommand (args).code, success);

    juce::MemoryBlock first, second, third;
    a.loadFileAsData (first);
    b.loadFileAsData (second);
    c.loadFileAsData (third);
    EXPECT_EQ (first, second);
    EXPECT_NE (first, third);

    auto reader = openWav (a);
    ASSERT_NE (reader, nullptr);
    // No --bits or --sample-rate was given, so these are the defaults: stereo, 24-bit, 48 kHz.
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->bitsPerSample, 24u);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    EXPECT_GT (reader->lengthInSamples, 48000 * 8); // four bars at 112 BPM and the last hits' tails
}

TEST (RenderTool, FormatsLengthsAndStems)
{
    const auto out = scratchFile ("format.wav");
    // The length sets the file's size even though it doesn't fall on a block boundary: 1.5 s at
    // 44100 Hz is 66150 samples, which is 661.5 blocks of 100.
    ASSERT_EQ (runCommand ({ "--note", "36", "--note", "38@0.1:64", "--bits", "32", "--sample-rate", "44100", "--length", "1.5",
                             "--block-size", "100", "--out", out.getFullPathName() }).code,
               success);
    auto reader = openWav (out);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->bitsPerSample, 32u);
    // Asking for 32 bits gives a floating-point file.
    EXPECT_TRUE (reader->usesFloatingPointData);
    EXPECT_EQ (reader->lengthInSamples, 66150);

    const auto stems = scratchFile ("beat.wav");
    // --stems writes one file per bus next to the given path, named beat-<bus>.wav.
    const auto outcome = runCommand ({ "--note", "36", "--note", "40", "--seed", "1", "--stems", "--out", stems.getFullPathName() });
    ASSERT_EQ (outcome.code, success);
    // Notes 36 and 40 are parts C and E, since 36..47 cover the twelve parts in order. Only MAIN
    // and E are expected to rise above 1e-3.
    const char* buses[] = { "MAIN", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    for (const char* bus : buses)
    {
        const auto file = stems.getSiblingFile (juce::String ("beat-") + bus + ".wav");
        ASSERT_TRUE (file.existsAsFile()) << bus;
        auto stem = openWav (file);
        // The buffer is made with two channels, so every stem is read as stereo.
        juce::AudioBuffer<float> audio (2, (int) stem->lengthInSamples);
        stem->read (&audio, 0, audio.getNumSamples(), 0, true, true);
        const bool expectSound = juce::String (bus) == "MAIN" || juce::String (bus) == "E";
        EXPECT_EQ (audio.getMagnitude (0, 0, audio.getNumSamples()) > 1e-3f, expectSound) << bus;
    }
}

// The saved kit is loaded back into a fresh processor, and the values set on the command line must
// be found there, along with the kit's name as a state property.
TEST (RenderTool, SaveKitSoundsSettingsAndLists)
{
    const auto kit = scratchFile ("saved.tvp");
    ASSERT_EQ (runCommand ({ "--kit", "Hardcore_Kit", "--sound", "D#=SNR_Metal", "--set", "C_Level=-3.5", "--set", "polyphony=2",
                             "--save-kit", kit.getFullPathName() }).code,
               success);
    TorvanelAudioProcessor processor;
    ASSERT_TRUE (torvanel::PresetsManager::loadPreset (kit, processor.parameters).wasOk());
    // C_Level is compared within 0.01 rather than exactly.
    EXPECT_NEAR (testing_helpers::getParameter (processor, "C_Level"), -3.5f, 0.01f);
    EXPECT_FLOAT_EQ (testing_helpers::getParameter (processor, "polyphony"), 2.0f);
    EXPECT_EQ (processor.parameters.state.getProperty ("Kit_Name").toString(), "Hardcore_Kit");

    const auto params = runCommand ({ "--list-params" });
    // The listings are checked by their line counts: 554 parameters, 12 kits and 182 sounds.
    EXPECT_EQ (std::count (params.out.begin(), params.out.end(), '\n'), 554);
    // Each parameter line is tab-separated: its index and id, its display name, three numbers and
    // a unit. The line for index 0 must appear exactly as written here.
    EXPECT_NE (params.out.find ("0\tC_Carrier_Freq\tC Carrier Frequency\t20\t3000\t220\tHz\n"), std::string::npos);
    const auto kits = runCommand ({ "--list-kits" });
    EXPECT_EQ (std::count (kits.out.begin(), kits.out.end(), '\n'), 12);
    const auto sounds = runCommand ({ "--list-sounds" });
    EXPECT_EQ (std::count (sounds.out.begin(), sounds.out.end(), '\n'), 182);
}

TEST (RenderTool, AHitAtTimeZeroPlaysAtFullLevel)
{
    // The same hit from the same seed, once at the file's start and once a second later.
    // The output filter snaps its tiny state values to zero at the end of each block, so
    // both hits start on a block boundary to meet the same snaps in their tails.
    const auto atStart = scratchFile ("hit-at-0.wav"), later = scratchFile ("hit-at-1.wav");
    // With a 480-sample block, 10 ms at the default 48 kHz, the hit at 1 s starts exactly at the
    // boundary of block 100. The 32-bit float files keep the samples without rounding them to
    // integer steps.
    const juce::StringArray common { "--seed", "3", "--bits", "32", "--block-size", "480" };
    auto args = common;
    args.addArray ({ "--note", "36", "--length", "0.5" });
    ASSERT_EQ (renderTo (atStart, args).code, success);
    args = common;
    args.addArray ({ "--note", "36@1", "--length", "1.5" });
    ASSERT_EQ (renderTo (later, args).code, success);

    const auto first = readWav (atStart), second = readWav (later);
    // The expected sizes follow from the lengths: 0.5 s × 48000 = 24000 samples and 1.5 s × 48000
    // = 72000.
    ASSERT_EQ (first.getNumSamples(), 24000);
    ASSERT_EQ (second.getNumSamples(), 72000);
    EXPECT_GT (first.getMagnitude (0, 0, 480), 0.05f) << "the first 10 ms are silent";
    // Nothing at all may sound before the later hit, so its copy starts from silence just as the
    // first one does.
    EXPECT_EQ (second.getMagnitude (0, 48000), 0.0f);
    // The comparison uses exact float equality, so the hit at time zero must lose nothing at its
    // start. ASSERT stops at the first mismatch instead of reporting thousands of them.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 24000; ++i)
            ASSERT_EQ (first.getSample (c, i), second.getSample (c, 48000 + i)) << "channel " << c << ", sample " << i;
}

TEST (RenderTool, PrintsPeaksAndWarnsWhenAnIntegerFileClips)
{
    // Every part at once, 12 dB over the kit's levels: well beyond full scale.
    juce::StringArray loud { "--set", "Output_Amplitude=12" };
    for (int note = 36; note < 48; ++note)
        loud.addArray ({ "--note", juce::String (note) });
    loud.addArray ({ "--length", "0.5", "--seed", "1" });

    struct Case
    {
        const char* bits;
        bool clipsInFile;
    };
    // 16-bit and 24-bit files can't hold values beyond full scale, so they clip and bring a
    // warning. The float file keeps the overs.
    for (const auto c : { Case { "16", true }, Case { "24", true }, Case { "32", false } })
    {
        const auto file = scratchFile (juce::String ("loud-") + c.bits + ".wav");
        auto args = loud;
        args.addArray ({ "--bits", c.bits });
        const auto outcome = renderTo (file, args);
        ASSERT_EQ (outcome.code, success) << outcome.err;

        const auto audio = readWav (file);
        // getMagnitude over all channels gives the largest absolute sample in the file.
        const float peak = audio.getMagnitude (0, audio.getNumSamples());
        int overs = 0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                overs += std::abs (audio.getSample (ch, i)) > 1.0f ? 1 : 0;

        const juce::String printed (outcome.out);
        // stdout holds exactly one line: the path, a tab, then the peak.
        EXPECT_TRUE (printed.startsWith (file.getFullPathName() + "\tpeak +")) << printed;
        EXPECT_EQ (std::count (outcome.out.begin(), outcome.out.end(), '\n'), 1);
        if (c.clipsInFile)
        {
            // The integer file was clipped, so its peak can't exceed 1.0.
            EXPECT_LE (peak, 1.0f) << c.bits;
            EXPECT_NE (outcome.err.find ("torvanel-render: warning: "), std::string::npos) << c.bits;
            EXPECT_NE (outcome.err.find (" samples of " + file.getFileName().toStdString() + " lay beyond full scale"),
                       std::string::npos)
                << outcome.err;
            EXPECT_EQ (std::count (outcome.err.begin(), outcome.err.end(), '\n'), 1);
        }
        else
        {
            // The float file keeps the overs, and the printed peak is the file's.
            EXPECT_GT (overs, 100);
            EXPECT_EQ (outcome.err, "");
            // The expected text is 20·log10(peak) with one decimal: a peak of 2.0 gives 6.0206,
            // printed "+6.0".
            const auto decibels = juce::String (20.0 * std::log10 ((double) peak), 1);
            EXPECT_EQ (printed, file.getFullPathName() + "\tpeak +" + decibels + " dBFS\n");
        }
    }

    // The warning counts what the float file holds beyond full scale.
    const auto floatFile = readWav (scratchFile ("loud-32.wav"));
    int overs = 0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < floatFile.getNumSamples(); ++i)
            overs += std::abs (floatFile.getSample (ch, i)) > 1.0f ? 1 : 0;
    // The 16-bit render's warning must give the same count as the overs found in the float file
    // from the same arguments, both channels together.
    auto args = loud;
    args.addArray ({ "--bits", "16" });
    EXPECT_NE (renderTo (scratchFile ("loud-16.wav"), args).err.find ("warning: " + std::to_string (overs) + " samples"),
               std::string::npos);

    // At -20 dB a single hit stays below full scale, so there is no warning and the printed peak
    // is negative.
    const auto quiet = renderTo (scratchFile ("quiet.wav"), { "--note", "36", "--set", "Output_Amplitude=-20", "--bits", "16" });
    EXPECT_EQ (quiet.err, "");
    EXPECT_NE (quiet.out.find ("\tpeak -"), std::string::npos) << quiet.out;
}

TEST (RenderSeeding, VoicesDrawIndependentlyOfEachOther)
{
    // Parts C and D sound with probability one half; both are hit at once, so two voices
    // each draw once against it. Over many seeds the two outcomes must be unrelated.
    TorvanelAudioProcessor processor;
    // Parts 0 and 2 are C and D, hit by notes 36 and 38 below.
    for (int part : { 0, 2 })
    {
        testing_helpers::setParameter (processor, testing_helpers::partParam (part, "Trigger_Probability"), 50.0f);
        testing_helpers::setParameter (processor, testing_helpers::partParam (part, "Amp_Env_Release"), 1.0f);
    }
    processor.prepareToPlay (48000, 512);
    juce::AudioBuffer<float> block (processor.getTotalNumOutputChannels(), 512);
    juce::MidiBuffer hits, none;
    hits.addEvent (juce::MidiMessage::noteOn (1, 36, 1.0f), 0);
    hits.addEvent (juce::MidiMessage::noteOn (1, 38, 1.0f), 0);

    constexpr int seeds = 400;
    int cSounded = 0, dSounded = 0, both = 0;
    for (int seed = 0; seed < seeds; ++seed)
    {
        // Reseeding before each trial makes each one a fresh draw from its own seed.
        processor.seedVoiceGenerators (seed);
        processor.processBlock (block, hits);
        // A level above zero after the block is taken to mean that the part sounded.
        const bool c = processor.partLevels[0].load() > 0.0f, d = processor.partLevels[2].load() > 0.0f;
        cSounded += c ? 1 : 0;
        dSounded += d ? 1 : 0;
        both += c && d ? 1 : 0;
        // The cap of 100 silent blocks keeps the loop finite if a voice never stops, and letting
        // the hits end means the next trial starts with no voice from this one.
        for (int i = 0; i < 100 && anyVoiceSounding (processor); ++i) // let the hits end
            processor.processBlock (block, none);
    }

    // The correlation of the two outcomes (phi); about 1/sqrt(400) = 0.05 when independent.
    const double pc = cSounded / (double) seeds, pd = dSounded / (double) seeds, pBoth = both / (double) seeds;
    // For example, if C and D each sound 200 times and both sound 100 times: pc = pd = 0.5 and
    // pBoth = 0.25, so phi = (0.25 − 0.25) / 0.25 = 0.
    const double phi = (pBoth - pc * pd) / std::sqrt (pc * (1 - pc) * pd * (1 - pd));
    EXPECT_NEAR (pc, 0.5, 0.1);
    EXPECT_NEAR (pd, 0.5, 0.1);
    // The bound of 0.2 is four times the spread expected from 400 independent trials.
    EXPECT_LT (std::abs (phi), 0.2) << "C sounded " << cSounded << ", D " << dSounded << ", both " << both;
}

// Each stream's first draw comes from juce::Random seeded with streamSeed of the seed and the
// voice index. Over 4000 seeds, independent draws would show a correlation of about 1/sqrt(4000) ≈
// 0.016, so the bound of 0.06 is nearly four times that.
TEST (RenderSeeding, StreamSeedsOfNeighbouringNumbersAreUnrelated)
{
    // The first draws of generators seeded from neighbouring seeds or neighbouring voices.
    auto firstDraw = [] (std::uint64_t seed, std::uint64_t voice)
    { return (double) juce::Random ((juce::int64) pgrn::streamSeed (seed, voice)).nextFloat(); };
    // The Pearson correlation: the covariance divided by the product of the standard deviations,
    // all taken over n.
    auto correlation = [] (const std::vector<double>& x, const std::vector<double>& y)
    {
        const auto n = (double) x.size();
        double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
        for (size_t i = 0; i < x.size(); ++i)
        {
            sx += x[i], sy += y[i], sxx += x[i] * x[i], syy += y[i] * y[i], sxy += x[i] * y[i];
        }
        return (sxy / n - sx / n * sy / n) / std::sqrt ((sxx / n - sx * sx / n / n) * (syy / n - sy * sy / n / n));
    };
    std::vector<double> voice0, voice1, nextSeed;
    for (std::uint64_t seed = 0; seed < 4000; ++seed)
    {
        voice0.push_back (firstDraw (seed, 0));
        voice1.push_back (firstDraw (seed, 1));
        // This pairs each seed with the next one on voice 0, so neighbouring seeds are tested as
        // well as neighbouring voices.
        nextSeed.push_back (firstDraw (seed + 1, 0));
    }
    EXPECT_LT (std::abs (correlation (voice0, voice1)), 0.06);
    EXPECT_LT (std::abs (correlation (voice0, nextSeed)), 0.06);
}
