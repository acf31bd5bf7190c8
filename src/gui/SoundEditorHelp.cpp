/*
 * Maps each sound-editor control title to its hover text. The table is a function-local static
 * built on the first call, so the `variation` texts are assembled once. `forControl` scans the
 * table for an exact title match and appends the MIDI-learn hint when asked. A title the table
 * lacks yields an empty string, so each title the editor gives to setTitle must be spelled the
 * same here.
 */
#include "gui/SoundEditorHelp.h"

#include <vector>

namespace torvanel::SoundEditorHelp
{
namespace
{
// One help entry. The title points to a string literal. The text is a juce::String because some
// texts are assembled at run time.
struct ControlHelp
{
    const char* title;
    // Either a literal converted to juce::String or the result of `variation`.
    juce::String text;
};

// A probability slider's help: what it varies, and where each side of the centre sends it.
juce::String variation (const char* what, const char* top, const char* bottom)
{
    // The leading juce::String makes each + join Strings rather than add char pointers. Example:
    // variation ("the cutoff", "18000 Hz", "40 Hz") reads "Varies the cutoff on every hit. Right
    // of the centre a hit may move it up, as far as 18000 Hz; left of the centre down, as far as
    // 40 Hz. The further ...".
    return juce::String ("Varies ") + what + " on every hit. Right of the centre a hit may move it up, as far as "
           + top + "; left of the centre down, as far as " + bottom
           + ". The further from the centre, the further a hit may stray.";
}

// Every control of the sound editor, by its accessibility title, with what it does.
const std::vector<ControlHelp>& helpTable()
{
    // Built once, on the first call, and kept for the rest of the program, so the returned
    // reference stays valid. Order matters only for a repeated title: the first entry wins.
    static const std::vector<ControlHelp> table {
        { "Carrier Frequency", "Pitch of the carrier, the sine you hear, in Hz." },
        { "Modulator Frequency", "Frequency of the modulator, the sine that bends the carrier's pitch. A simple ratio "
                                 "to the carrier sounds tonal; anything else sounds metallic or noisy." },
        { "FM Amount", "How far the modulator bends the carrier's pitch: more is brighter and noisier." },
        { "Oscillator Feedback", "How much signal feeds back into the modulator's frequency, from clean to gritty "
                                 "noise. The mode below picks what feeds back." },
        { "Oscillator Feedback Mode", "What feeds back into the modulator. MODE 1: the carrier; MODE 2: the "
                                      "modulator itself." },
        { "Oscillator Quantized Mode", "Tuned mode: sets the carrier and the modulator as notes with a fine tune "
                                       "instead of frequencies in Hz." },
        { "Carrier Note", "Pitch of the carrier as a note. Drag up or down to change it." },
        { "Modulator Note", "Pitch of the modulator as a note. Drag up or down to change it." },
        { "Carrier Fine Tune", "Tunes the carrier note up or down by up to a semitone, in cents." },
        { "Modulator Fine Tune", "Tunes the modulator note up or down by up to a semitone, in cents." },
        { "Carrier Frequency Random", variation ("the carrier frequency", "3000 Hz", "20 Hz") },
        { "Modulator Frequency Random", variation ("the modulator frequency", "3000 Hz", "20 Hz") },
        { "FM Amount Random", variation ("the FM amount", "100 %", "0 %") },
        { "Oscillator Feedback Random", variation ("the feedback", "100 %", "0 %") },
        { "Carrier Note Random", variation ("the carrier note", "the highest note", "the lowest") },
        { "Modulator Note Random", variation ("the modulator note", "the highest note", "the lowest") },

        { "Cutoff", "Cutoff frequency of the filter, in Hz." },
        { "Resonance", "Emphasis of the filter at its cutoff, up to a ringing peak." },
        { "Cutoff Envelope Depth", "How far an envelope opens the filter above its cutoff on every hit. Towards P "
                                   "the pitch envelope opens it, towards A the amplitude envelope; the centre leaves "
                                   "the cutoff still." },
        { "Filter Mode", "Filter type: low-pass, high-pass, band-pass or notch. Click for the next one." },
        { "Cutoff Random", variation ("the cutoff", "18000 Hz", "40 Hz") },
        { "Resonance Random", variation ("the resonance", "100 %", "0 %") },
        { "Cutoff Envelope Depth Random", variation ("the envelope depth", "P at 100 %", "A at 100 %") },

        { "Amp Envelope Attack", "Time a hit takes to rise to its full level, in ms." },
        { "Amp Envelope Release", "Time a hit takes to fade out after its attack, in ms; the hit ends with it." },
        { "Amp Envelope Attack Snap", "Shape of the attack: 1 rises evenly, higher values hold back and then rise "
                                      "sharply." },
        { "Amp Envelope Release Snap", "Shape of the release: 1 fades evenly, higher values drop fast and leave a "
                                       "short tail." },
        { "Amp Envelope Attack Random", variation ("the attack time", "500 ms", "1 ms") },
        { "Amp Envelope Release Random", variation ("the release time", "2000 ms", "1 ms") },
        { "Amp Envelope Attack Snap Random", variation ("the attack shape", "40", "1") },
        { "Amp Envelope Release Snap Random", variation ("the release shape", "40", "1") },

        { "Pitch Envelope Release", "Time the pitch sweep takes to fall back to the carrier's pitch, in ms." },
        { "Pitch Envelope Loop", "Restarts the pitch sweep whenever it ends, for as long as the hit lasts." },
        { "Pitch Envelope Release Snap", "Shape of the pitch sweep: 1 falls evenly, higher values drop fast at "
                                         "first." },
        { "Pitch Envelope Amount", "How far above the carrier's pitch the sweep starts, up to 3000 Hz." },
        { "Pitch Envelope Release Random", variation ("the sweep time", "2000 ms", "1 ms") },
        { "Pitch Envelope Release Snap Random", variation ("the sweep shape", "40", "1") },
        { "Pitch Envelope Amount Random", variation ("the sweep amount", "100 %", "0 %") },

        { "Drive", "Saturation after the filter: more drive is louder and more distorted." },
        { "Trigger Probability", "Chance that a note plays this part at all." },
        { "Velocity Random Amount", "How much quieter than its velocity each hit may play, at random." },
        { "Velocity", "Velocity tracking: when on, harder notes play louder; when off, every note plays at full "
                      "level." },

        { "Previous Sound Preset", "Loads the previous sound into this part." },
        { "Sound Preset Menu", "This part's sound. Click to pick a factory or user sound, or to save this one." },
        { "Next Sound Preset", "Loads the next sound into this part." },
        { "Randomize Sound Preset", "Loads a sound picked at random into this part." },
        { "Randomize Sound", "Moves this part's settings at random, each by at most the amount on the right." },
        { "Randomizer Amount", "How far Randomize Sound may move each setting. Drag up or down to change it." },
    };
    // Returned by reference, so no caller copies the table.
    return table;
}
} // namespace

// A linear search over the table using juce::String's case-sensitive equality with the literal
// title.
juce::String forControl (const juce::String& title, bool learnsMidiController)
{
    for (const auto& entry : helpTable())
        if (title == entry.title)
            return learnsMidiController ? entry.text + " " + midiLearnHint : entry.text;
    // Any title not in the table gets an empty String.
    return {};
}
} // namespace torvanel::SoundEditorHelp
