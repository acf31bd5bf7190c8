/*
 * Turns command-line arguments into RenderOptions. Switches set flags, and each valued option is
 * looked up in a table and its next argument is handed to a reader that checks and stores it.
 * parseCommandLine walks the arguments in order, stops at the first error, and then checks that
 * the options together ask for something to do.
 */
#include "RenderOptions.h"

namespace torvanel::render
{
namespace
{
bool isWholeNumber (const juce::String& text)
{
    // Leading minus signs are trimmed, and then only digits may remain: "-12" passes, while "1.5"
    // and "" fail.
    return text.isNotEmpty() && text.trimCharactersAtStart ("-").containsOnly ("0123456789");
}

bool isNumber (const juce::String& text)
{
    // After leading signs, only digits, '.', 'e', 'E', '+' and '-' may remain, and at least one
    // digit is required: "1e3" and "+0.5" pass, while "e" fails.
    return text.isNotEmpty() && text.trimCharactersAtStart ("-+").containsOnly ("0123456789.eE-+")
           && text.containsAnyOf ("0123456789");
}
} // namespace

juce::String usage()
{
    return "usage: torvanel-render [--midi FILE.mid] [--note NOTE[@SECONDS][:VELOCITY]]... [--kit NAME|FILE]\n"
           "                       [--sound PART=NAME|FILE]... [--set ID=VALUE]... --out FILE.wav [--stems]\n"
           "                       [--sample-rate HZ] [--block-size N] [--bits 16|24|32] [--length SECONDS]\n"
           "                       [--seed N] [--save-kit FILE]\n"
           "       torvanel-render --list-kits | --list-sounds | --list-params\n";
}

int parsePart (const juce::String& text)
{
    // Digits 0 to 11, or a pitch name with a sharp or a flat in any case: "Eb" and "d#" both give
    // 3. Anything else gives -1.
    if (isWholeNumber (text))
    {
        const int index = text.getIntValue();
        // Numbers out of range, such as 12, give -1 as well.
        return juce::isPositiveAndBelow (index, 12) ? index : -1;
    }
    static const char* const sharps[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    static const char* const flats[] = { "C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B" };
    for (int i = 0; i < 12; ++i)
        if (text.equalsIgnoreCase (sharps[i]) || text.equalsIgnoreCase (flats[i]))
            return i;
    return -1;
}

bool parseNote (const juce::String& text, NoteEvent& note)
{
    auto rest = text;
    juce::String velocityText, timeText;
    if (rest.containsChar (':'))
    {
        velocityText = rest.fromLastOccurrenceOf (":", false, false);
        rest = rest.upToLastOccurrenceOf (":", false, false);
    }
    if (rest.containsChar ('@'))
    {
        timeText = rest.fromFirstOccurrenceOf ("@", false, false);
        rest = rest.upToFirstOccurrenceOf ("@", false, false);
    }
    // A separator with nothing after it, such as "60@" or "60:", is rejected.
    if (! isWholeNumber (rest) || (timeText.isNotEmpty() && ! isNumber (timeText))
        || (velocityText.isNotEmpty() && ! isWholeNumber (velocityText)) || (text.containsChar (':') && velocityText.isEmpty())
        || (text.containsChar ('@') && timeText.isEmpty()))
        return false;

    note.note = rest.getIntValue();
    note.seconds = timeText.isNotEmpty() ? timeText.getDoubleValue() : 0.0;
    note.velocity = velocityText.isNotEmpty() ? velocityText.getIntValue() : 127;
    // The range checks come after the fields are stored, so note is filled in even when false is
    // returned.
    return juce::isPositiveAndBelow (note.note, 128) && note.seconds >= 0.0 && note.seconds < 24.0 * 3600.0
           && note.velocity >= 1 && note.velocity <= 127;
}

namespace
{
// The options without a value; false when `arg` is none of them.
bool applySwitch (const juce::String& arg, RenderOptions& o)
{
    if (arg == "--help" || arg == "-h") o.help = true;
    else if (arg == "--stems") o.stems = true;
    else if (arg == "--list-kits") o.listKits = true;
    else if (arg == "--list-sounds") o.listSounds = true;
    else if (arg == "--list-params") o.listParams = true;
    else return false;
    return true;
}

// Each reader below stores an option's value and returns the error message when the value
// is unusable, or an empty text.
using ValueReader = juce::String (*) (const juce::String& value, RenderOptions& o);

juce::String readNote (const juce::String& value, RenderOptions& o)
{
    NoteEvent note;
    if (! parseNote (value, note))
        return "--note takes NOTE[@SECONDS][:VELOCITY] with a note of 0 to 127 and a velocity of 1 to 127: " + value;
    o.notes.push_back (note);
    return {};
}

juce::String readSound (const juce::String& value, RenderOptions& o)
{
    const int part = parsePart (value.upToFirstOccurrenceOf ("=", false, false));
    const auto what = value.fromFirstOccurrenceOf ("=", false, false);
    if (! value.containsChar ('=') || part < 0 || what.isEmpty())
        return "--sound takes PART=NAME|FILE with PART as C, C#, ... B or 0 to 11: " + value;
    o.sounds.push_back ({ part, what });
    return {};
}

juce::String readSetting (const juce::String& value, RenderOptions& o)
{
    const auto id = value.upToFirstOccurrenceOf ("=", false, false);
    const auto number = value.fromFirstOccurrenceOf ("=", false, false);
    if (! value.containsChar ('=') || id.isEmpty() || ! isNumber (number))
        return "--set takes ID=VALUE with a number: " + value;
    o.settings.push_back ({ id, number.getFloatValue() });
    return {};
}

juce::String readSampleRate (const juce::String& value, RenderOptions& o)
{
    // The value is stored before it is checked; the check that fails returns an error that stops
    // parsing. readBlockSize, readBits and readLength follow the same order.
    o.sampleRate = value.getDoubleValue();
    if (! isNumber (value) || o.sampleRate < 8000.0 || o.sampleRate > 384000.0)
        return "--sample-rate takes a rate from 8000 to 384000 Hz: " + value;
    return {};
}

juce::String readBlockSize (const juce::String& value, RenderOptions& o)
{
    o.blockSize = value.getIntValue();
    if (! isWholeNumber (value) || o.blockSize < 1 || o.blockSize > 65536)
        return "--block-size takes 1 to 65536 samples: " + value;
    return {};
}

juce::String readBits (const juce::String& value, RenderOptions& o)
{
    o.bits = value.getIntValue();
    // Compared as text, so "024" or "16.0" is rejected.
    if (value != "16" && value != "24" && value != "32")
        return "--bits takes 16, 24 or 32: " + value;
    return {};
}

juce::String readLength (const juce::String& value, RenderOptions& o)
{
    o.lengthSeconds = value.getDoubleValue();
    if (! isNumber (value) || o.lengthSeconds <= 0.0 || o.lengthSeconds > 24.0 * 3600.0)
        return "--length takes a positive number of seconds: " + value;
    return {};
}

juce::String readSeed (const juce::String& value, RenderOptions& o)
{
    if (! isWholeNumber (value))
        return "--seed takes a whole number: " + value;
    o.hasSeed = true;
    // getLargeIntValue gives a 64-bit seed, and a leading minus gives a negative seed.
    o.seed = value.getLargeIntValue();
    return {};
}

struct ValuedOption
{
    const char* name;
    ValueReader read;
};

// Searched by exact name. Entries with lambdas store their text unchecked, and the files they name
// are checked when they are used.
const ValuedOption valuedOptions[] = {
    { "--midi", [] (const juce::String& v, RenderOptions& o) { o.midiFile = v; return juce::String(); } },
    { "--note", readNote },
    { "--kit", [] (const juce::String& v, RenderOptions& o) { o.kit = v; return juce::String(); } },
    { "--sound", readSound },
    { "--set", readSetting },
    { "--out", [] (const juce::String& v, RenderOptions& o) { o.outFile = v; return juce::String(); } },
    { "--sample-rate", readSampleRate },
    { "--block-size", readBlockSize },
    { "--bits", readBits },
    { "--length", readLength },
    { "--seed", readSeed },
    { "--save-kit", [] (const juce::String& v, RenderOptions& o) { o.saveKitFile = v; return juce::String(); } },
};

const ValuedOption* findValuedOption (const juce::String& arg)
{
    for (const auto& option : valuedOptions)
        if (arg == option.name)
            return &option;
    return nullptr;
}

// The error when the options, each usable on its own, leave nothing to do.
juce::String checkSomethingToDo (const RenderOptions& o)
{
    const bool listing = o.listKits || o.listSounds || o.listParams;
    // --help alone is enough; otherwise --out, --save-kit or a listing option is required.
    if (! o.help && ! listing && o.outFile.isEmpty() && o.saveKitFile.isEmpty())
        return "nothing to do: give --out FILE.wav, --save-kit FILE or a --list option";
    // Rendering also needs MIDI or notes, while saving a kit does not.
    if (o.outFile.isNotEmpty() && o.midiFile.isEmpty() && o.notes.empty())
        return "nothing to play: give --midi FILE.mid or --note NOTE";
    return {};
}
} // namespace

// Reads the options in order and stops at the first unusable one.
ParseResult parseCommandLine (const juce::StringArray& args)
{
    ParseResult result;
    auto& o = result.options;
    // The loop ends as soon as an error is set, so later arguments are never read.
    for (int i = 0; i < args.size() && result.error.isEmpty(); ++i)
    {
        const auto& arg = args[i];
        if (applySwitch (arg, o))
            continue;
        // Anything that is neither a switch nor in the table is unknown, including a value without
        // its option.
        if (const auto* option = findValuedOption (arg); option == nullptr)
            result.error = "unknown option: " + arg;
        else if (i + 1 >= args.size())
            result.error = arg + " needs a value";
        else
            result.error = option->read (args[++i], o);
    }
    // The combined check runs only when every argument was usable.
    if (result.error.isEmpty())
        result.error = checkSomethingToDo (o);
    return result;
}
} // namespace torvanel::render
