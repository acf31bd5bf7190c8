#pragma once

#include "voice/PartSettings.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>

// Every parameter of a part, once: identifier, name, range, default, label, text, companion,
// what the voice reads from it and the lists it belongs to. The layout, the processor's
// handles and snapshot, the randomizer's lists, the clipboard, the clone and the sound
// preset attributes are all built from this table.
namespace torvanel::partTable
{
// A parameter range: start, end, step and skew, as the framework's normalisable range takes them.
struct Range
{
    float start, end, interval, skew;
};

// The shared ranges (the processor's ParameterRanges holds them as framework ranges) and the
// three that one parameter pair or one choice builds in place.
namespace ranges
{
constexpr Range frequency { 20.0f, 3000.0f, 0.1f, 0.3f };
constexpr Range percent { 0.0f, 100.0f, 0.1f, 0.5f };
constexpr Range linearPercent { 0.0f, 100.0f, 0.1f, 1.0f };
constexpr Range attack { 1.0f, 500.0f, 1.0f, 0.5f };
constexpr Range release { 1.0f, 2000.0f, 0.1f, 0.3f };
constexpr Range curve { 1.0f, 30.0f, 0.001f, 0.5f };
constexpr Range cutoff { 40.0f, 18000.0f, 0.1f, 0.25f };
constexpr Range resonance { 0.0f, 100.0f, 0.1f, 0.6f };
constexpr Range filterMode { 0.0f, 3.0f, 1.0f, 1.0f };
constexpr Range pitchRelease { 1.0f, 250.0f, 0.1f, 0.3f };
constexpr Range probability { -1.0f, 1.0f, 0.001f, 1.0f };
constexpr Range level { -70.0f, 12.0f, 0.01f, 1.5f };
constexpr Range bipolarPercent { -100.0f, 100.0f, 1.0f, 1.0f };
constexpr Range onOff { 0.0f, 1.0f, 1.0f, 1.0f };
constexpr Range drive { 0.0f, 1.0f, 0.0001f, 0.3f };
constexpr Range note { 0.0f, 127.0f, 1.0f, 1.0f };
constexpr Range cents { -100.0f, 100.0f, 1.0f, 1.0f };
constexpr Range twoModes { 0.0f, 1.0f, 1.0f, 1.0f }; // the feedback mode's choice index
} // namespace ranges

// How the host shows a value: the framework's number, a note name, the filter mode's name, the
// number without its sign, or the choice's text ("MODE 1", "MODE 2").
enum class Text
{
    number,
    noteName,
    filterMode,
    magnitude,
    modeChoice
};

// The lists a parameter belongs to besides the layout (which holds every one).
namespace role
{
constexpr unsigned randomized = 1u << 0;        // the part's list of the sound randomizer
constexpr unsigned randomizedTrigger = 1u << 1; // the randomizer's trigger-probability list
constexpr unsigned copied = 1u << 2;            // clipboard and clone, with its companion
constexpr unsigned sound = 1u << 3;             // every sound preset, with its companion
constexpr unsigned tunedSound = 1u << 4;        // sound presets that use the tuned mode
constexpr unsigned feedbackModeSound = 1u << 5; // sound presets that use the feedback mode
constexpr unsigned rangeCleared = 1u << 6;      // its companion is reset by "clear random ranges"
} // namespace role

using ToVoice = void (*) (PartVoiceSettings&, float value);
using CompanionToVoice = void (*) (PartVoiceSettings&, ProbSetting);

struct Row
{
    const char* baseName;
    const char* nameText;
    Range range;
    float defaultValue;
    const char* label;
    Text text;
    const char* companionNameText; // null for a parameter without probability companion
    unsigned roles;
    ToVoice toVoice;                   // null for the mixer's parameters, which the processor reads
    CompanionToVoice companionToVoice; // null without companion
    int versionHint = 1;

    constexpr bool hasCompanion() const { return companionNameText != nullptr; }
    constexpr bool has (unsigned r) const { return (roles & r) != 0; }
};

// Switch parameters are floats on the on-off range; code takes them as on above one half.
constexpr bool isSwitchOn (float value) { return value > 0.5f; }

using namespace role;

// In layout order: each row's parameter, then its companion, is what the host sees per part.
constexpr Row rows[] = {
    { "Carrier_Freq", "Carrier Frequency", ranges::frequency, 220.0f, "Hz", Text::number,
      "Carrier Frequency Probability", randomized | copied | sound | rangeCleared,
      [] (PartVoiceSettings& s, float v) { s.fm.carrierFrequency = v; },
      [] (PartVoiceSettings& s, ProbSetting p) { s.fm.carrierFrequencyProb = p; } },
    { "Tuned_Mode", "Carrier Tuned Mode", ranges::onOff, 0.0f, "", Text::number, nullptr, copied | tunedSound,
      [] (PartVoiceSettings& s, float v) { s.fm.tunedMode = isSwitchOn (v); }, nullptr },
    { "Carrier_Note", "Carrier Note", ranges::note, 36.0f, "", Text::noteName, "Carrier Note Probability",
      randomized | copied | tunedSound, [] (PartVoiceSettings& s, float v) { s.fm.carrierNote = v; },
      [] (PartVoiceSettings& s, ProbSetting p) { s.fm.carrierNoteProb = p; } },
    { "Carrier_Cents", "Carrier Cents", ranges::cents, 0.0f, "cents", Text::number, nullptr,
      randomized | copied | tunedSound, [] (PartVoiceSettings& s, float v) { s.fm.carrierFineTune = v * 0.01f; },
      nullptr },
    { "Modulator_Freq", "Modulator Frequency", ranges::frequency, 220.0f, "Hz", Text::number,
      "Modulator Frequency Probability", randomized | copied | sound | rangeCleared,
      [] (PartVoiceSettings& s, float v) { s.fm.modulatorFrequency = v; },
      [] (PartVoiceSettings& s, ProbSetting p) { s.fm.modulatorFrequencyProb = p; } },
    { "Modulator_Note", "Modulator Note", ranges::note, 36.0f, "", Text::noteName, "Modulator Note Probability",
      randomized | copied | tunedSound, [] (PartVoiceSettings& s, float v) { s.fm.modulatorNote = v; },
      [] (PartVoiceSettings& s, ProbSetting p) { s.fm.modulatorNoteProb = p; } },
    { "Modulator_Cents", "Modulator Cents", ranges::cents, 0.0f, "cents", Text::number, nullptr,
      randomized | copied | tunedSound, [] (PartVoiceSettings& s, float v) { s.fm.modulatorFineTune = v * 0.01f; },
      nullptr },
    { "FM_Depth", "FM Depth", ranges::percent, 0.0f, "%", Text::number, "FM Depth Probability",
      randomized | copied | sound | rangeCleared, [] (PartVoiceSettings& s, float v) { s.fm.fmDepth = v * 0.01f; },
      [] (PartVoiceSettings& s, ProbSetting p) { s.fm.fmDepthProb = p; } },
    { "Oscillator_Feedback", "Oscillator Feedback", ranges::percent, 0.0f, "%", Text::number,
      "Oscillator Feedback Probability", randomized | copied | sound | rangeCleared,
      // Kept below full feedback, where the oscillator would stop moving.
      [] (PartVoiceSettings& s, float v) { s.fm.feedbackAmount = v * 0.01f * 0.99f; },
      [] (PartVoiceSettings& s, ProbSetting p) { s.fm.feedbackProb = p; } },
    { "oscillator_feedback_mode", "Oscillator Feedback Mode", ranges::twoModes, 0.0f, "", Text::modeChoice, nullptr,
      randomized | copied | feedbackModeSound,
      [] (PartVoiceSettings& s, float v) { s.fm.feedbackMode = juce::roundToInt (v); }, nullptr, 2 },
    { "Amp_Env_Attack", "Amp Envelope Attack", ranges::attack, 10.0f, "ms", Text::number,
      "Amp Envelope Attack Probability", copied | sound | rangeCleared,
      [] (PartVoiceSettings& s, float v) { s.ampEnv.attack = v; },
      [] (PartVoiceSettings& s, ProbSetting p) { s.ampEnv.attackProb = p; } },
    { "Amp_Env_Release", "Amp Envelope Release", ranges::release, 200.0f, "ms", Text::number,
      "Amp Envelope Release Probability", randomized | copied | sound | rangeCleared,
      [] (PartVoiceSettings& s, float v) { s.ampEnv.release = v; },
      [] (PartVoiceSettings& s, ProbSetting p) { s.ampEnv.releaseProb = p; } },
    { "Amp_Env_Attack_Curve", "Amp Envelope Attack Curve", ranges::curve, 1.0f, "", Text::number,
      "Amp Envelope Attack Curve Probability", randomized | copied | sound | rangeCleared,
      [] (PartVoiceSettings& s, float v) { s.ampEnv.attackCurve = v; },
      [] (PartVoiceSettings& s, ProbSetting p) { s.ampEnv.attackCurveProb = p; } },
    { "Amp_Env_Release_Curve", "Amp Envelope Release Curve", ranges::curve, 1.0f, "", Text::number,
      "Amp Envelope Release Curve Probability", randomized | copied | sound | rangeCleared,
      [] (PartVoiceSettings& s, float v) { s.ampEnv.releaseCurve = v; },
      [] (PartVoiceSettings& s, ProbSetting p) { s.ampEnv.releaseCurveProb = p; } },
    { "Cutoff", "Cutoff", ranges::cutoff, 11000.0f, "Hz", Text::number, "Cutoff Probability",
      randomized | copied | sound | rangeCleared, [] (PartVoiceSettings& s, float v) { s.filter.cutoff = v; },
      [] (PartVoiceSettings& s, ProbSetting p) { s.filter.cutoffProb = p; } },
    { "Resonance", "Resonance", ranges::resonance, 0.0f, "%", Text::number, "Resonance Probability",
      randomized | copied | sound | rangeCleared,
      [] (PartVoiceSettings& s, float v) { s.filter.resonance = v * 0.01f; },
      [] (PartVoiceSettings& s, ProbSetting p) { s.filter.resonanceProb = p; } },
    { "Filter_Mode", "Filter Mode", ranges::filterMode, 0.0f, "", Text::filterMode, nullptr,
      randomized | copied | sound,
      [] (PartVoiceSettings& s, float v) { s.filter.filterMode = juce::roundToInt (v); }, nullptr },
    { "Filter_Mod_Depth", "Filter Mod Depth", ranges::bipolarPercent, 0.0f, "%", Text::magnitude,
      "Filter Mod Depth Probability", randomized | copied | sound | rangeCleared,
      [] (PartVoiceSettings& s, float v) { s.filter.modDepth = v * 0.01f; },
      [] (PartVoiceSettings& s, ProbSetting p) { s.filter.modDepthProb = p; } },
    { "Pitch_Env_Release", "Pitch Envelope Release", ranges::pitchRelease, 200.0f, "ms", Text::number,
      "Pitch Envelope Release Probability", randomized | copied | sound | rangeCleared,
      [] (PartVoiceSettings& s, float v) { s.pitchEnv.release = v; },
      [] (PartVoiceSettings& s, ProbSetting p) { s.pitchEnv.releaseProb = p; } },
    { "Pitch_Env_Release_Curve", "Pitch Envelope Release Curve", ranges::curve, 1.0f, "", Text::number,
      "Pitch Envelope Release Curve Probability", randomized | copied | sound | rangeCleared,
      [] (PartVoiceSettings& s, float v) { s.pitchEnv.curve = v; },
      [] (PartVoiceSettings& s, ProbSetting p) { s.pitchEnv.curveProb = p; } },
    { "Pitch_Env_Loop", "Pitch Envelope Loop", ranges::onOff, 0.0f, "", Text::number, nullptr,
      randomized | copied | sound, [] (PartVoiceSettings& s, float v) { s.pitchEnv.loop = isSwitchOn (v); },
      nullptr },
    { "Pitch_Env_Depth", "Pitch Envelope Depth", ranges::percent, 0.0f, "%", Text::number,
      "Pitch Envelope Depth Probability", randomized | copied | sound | rangeCleared,
      [] (PartVoiceSettings& s, float v) { s.pitchEnv.depth = v * 0.01f; },
      [] (PartVoiceSettings& s, ProbSetting p) { s.pitchEnv.depthProb = p; } },
    { "Trigger_Probability", "Trigger Probability", ranges::linearPercent, 100.0f, "%", Text::number, nullptr,
      randomizedTrigger | copied, [] (PartVoiceSettings& s, float v) { s.triggerProbability = v * 0.01f; },
      nullptr },
    { "Velocity_Random_Amount", "Random Velocity", ranges::linearPercent, 0.0f, "%", Text::number, nullptr, copied,
      [] (PartVoiceSettings& s, float v) { s.randomVelocityAmount = v * 0.01f; }, nullptr },
    { "Drive", "Drive", ranges::drive, 0.0f, "", Text::number, nullptr, copied | sound,
      [] (PartVoiceSettings& s, float v) { s.driveGain = 1.0f + 99.0f * v; }, nullptr },
    { "Level", "Level", ranges::level, -6.0f, "dB", Text::number, nullptr, copied | sound, nullptr, nullptr },
    { "Velocity_Tracking", "Velocity Tracking", ranges::onOff, 0.0f, "", Text::number, nullptr, copied | sound,
      [] (PartVoiceSettings& s, float v) { s.velocityTracking = isSwitchOn (v); }, nullptr },
    { "Pan", "Pan", ranges::bipolarPercent, 0.0f, "%", Text::number, nullptr, copied, nullptr, nullptr },
    { "Solo", "Solo", ranges::onOff, 0.0f, "", Text::number, nullptr, 0, nullptr, nullptr },
    { "Mute", "Mute", ranges::onOff, 0.0f, "", Text::number, nullptr, 0, nullptr, nullptr },
};

constexpr int rowCount = (int) std::size (rows);

constexpr bool sameText (const char* a, const char* b)
{
    while (*a != 0 && *a == *b)
        ++a, ++b;
    return *a == *b;
}

// The row of a base name; a name not in the table stops the compilation where it is used.
constexpr int rowOf (const char* baseName)
{
    for (int i = 0; i < rowCount; ++i)
        if (sameText (rows[i].baseName, baseName))
            return i;
    throw "no such part parameter";
}

// The rows the processor reads for the mixer rather than handing them to the voice.
constexpr int levelRow = rowOf ("Level"), panRow = rowOf ("Pan"), soloRow = rowOf ("Solo"), muteRow = rowOf ("Mute");

// One of a part's parameters: a row's own parameter or its probability companion.
struct Entry
{
    int row;
    bool companion;
};

constexpr Entry value (const char* baseName) { return { rowOf (baseName), false }; }
constexpr Entry companion (const char* baseName) { return { rowOf (baseName), true }; }

// The base name of an entry: a companion's is its row's with "_Prob" after it.
constexpr const char* companionSuffix = "_Prob";
inline juce::String baseNameOf (const Entry& entry)
{
    const juce::String base (rows[entry.row].baseName);
    return entry.companion ? base + companionSuffix : base;
}

// The order of the clipboard's slots: copy and paste use it.
constexpr Entry clipboardOrder[] = {
    value ("Carrier_Freq"), companion ("Carrier_Freq"), value ("Modulator_Freq"), companion ("Modulator_Freq"),
    value ("FM_Depth"), companion ("FM_Depth"), value ("Oscillator_Feedback"), companion ("Oscillator_Feedback"),
    value ("oscillator_feedback_mode"), value ("Tuned_Mode"), value ("Carrier_Note"), companion ("Carrier_Note"),
    value ("Carrier_Cents"), value ("Modulator_Note"), companion ("Modulator_Note"), value ("Modulator_Cents"),
    value ("Cutoff"), companion ("Cutoff"), value ("Resonance"), companion ("Resonance"), value ("Filter_Mode"),
    value ("Filter_Mod_Depth"), companion ("Filter_Mod_Depth"), value ("Amp_Env_Attack"), companion ("Amp_Env_Attack"),
    value ("Amp_Env_Release"), companion ("Amp_Env_Release"), value ("Amp_Env_Attack_Curve"),
    companion ("Amp_Env_Attack_Curve"), value ("Amp_Env_Release_Curve"), companion ("Amp_Env_Release_Curve"),
    value ("Pitch_Env_Release"), companion ("Pitch_Env_Release"), value ("Pitch_Env_Release_Curve"),
    companion ("Pitch_Env_Release_Curve"), value ("Pitch_Env_Loop"), value ("Pitch_Env_Depth"),
    companion ("Pitch_Env_Depth"), value ("Level"), value ("Pan"), value ("Velocity_Tracking"),
    value ("Trigger_Probability"), value ("Velocity_Random_Amount"), value ("Drive"),
};
constexpr int copiedCount = (int) std::size (clipboardOrder);

// The clone's order: the clipboard's, but with the feedback mode before the feedback's
// companion and the random velocity before the trigger probability.
constexpr std::array<Entry, copiedCount> makeCloneOrder()
{
    std::array<Entry, copiedCount> order {};
    for (int i = 0; i < copiedCount; ++i)
        order[(size_t) i] = clipboardOrder[i];
    auto swap = [&order] (size_t a, size_t b)
    {
        const auto kept = order[a];
        order[a] = order[b];
        order[b] = kept;
    };
    swap (7, 8);
    swap (41, 42);
    return order;
}
constexpr auto cloneOrder = makeCloneOrder();

// ---- compile-time checks of the table and of the orders that saved files and editors rely on

constexpr int countRows (unsigned r, bool withCompanions)
{
    int n = 0;
    for (const auto& row : rows)
        if (r == 0 || row.has (r))
            n += 1 + (withCompanions && row.hasCompanion() ? 1 : 0);
    return n;
}

constexpr int companionCount = countRows (0, true) - rowCount;
constexpr int parametersPerPart = rowCount + companionCount;

// An order of entries holds each entry of the role exactly once and nothing else.
template <size_t N>
constexpr bool coversRoleOnce (const Entry (&order)[N], unsigned r)
{
    for (size_t i = 0; i < N; ++i)
    {
        const auto& row = rows[order[i].row];
        if (! row.has (r) || (order[i].companion && ! row.hasCompanion()))
            return false;
        for (size_t j = 0; j < i; ++j)
            if (order[j].row == order[i].row && order[j].companion == order[i].companion)
                return false;
    }
    return (int) N == countRows (r, true);
}

constexpr bool clonesSameEntries()
{
    for (size_t i = 0; i < cloneOrder.size(); ++i)
    {
        int matches = 0;
        for (const auto& entry : clipboardOrder)
            matches += entry.row == cloneOrder[i].row && entry.companion == cloneOrder[i].companion ? 1 : 0;
        if (matches != 1)
            return false;
    }
    return true;
}

static_assert (rowCount == 30 && companionCount == 16 && parametersPerPart == 46);
static_assert (countRows (randomized, false) == 20 && countRows (randomizedTrigger, false) == 1);
static_assert (copiedCount == 44 && coversRoleOnce (clipboardOrder, copied) && clonesSameEntries());
static_assert (countRows (sound, true) == 33 && countRows (tunedSound, true) == 7
               && countRows (feedbackModeSound, true) == 1);
static_assert (countRows (rangeCleared, false) == 14);
static_assert (rows[levelRow].toVoice == nullptr && rows[panRow].toVoice == nullptr
               && rows[soloRow].toVoice == nullptr && rows[muteRow].toVoice == nullptr);

// Calls `visit (entry)` for the entries whose row has the role, in clipboard order: the order
// of a sound preset's attributes.
template <typename Visit>
void forEachInClipboardOrder (unsigned r, Visit&& visit)
{
    for (const auto& entry : clipboardOrder)
        if (rows[entry.row].has (r))
            visit (entry);
}
} // namespace torvanel::partTable
