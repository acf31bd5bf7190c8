/*
 * Declares plain records for the owned controls of each sound editor module. Each module record
 * holds its main controls, a nested record of probability sliders with its own colour, and the
 * labels drawn above its knobs. Most controls are held through unique_ptr and stay null until
 * something creates them, while the ComboBox, Slider and TextButton members are held by value and
 * exist from construction. The probability records do not mirror their module one for one; they
 * hold only the controls that get a slider.
 */
#pragma once

#include "gui/NoteValueControl.h"
#include "gui/PgrnButton.h"
#include "gui/PgrnKnob.h"
#include "pgrn/gui/IconButtonControl.h"
#include "pgrn/gui/MultiIconToggleControl.h"

#include <memory>

namespace torvanel
{
// The controls of the sound editor's modules, each record with its probability sliders
// and the labels above its knobs.
using KnobPtr = std::unique_ptr<PgrnKnob>;
using LabelPtr = std::unique_ptr<juce::Label>;

// The carrierNote and modulatorNote sliders pair with NoteValueControl members in the oscillator
// record, not with knobs. The cents knobs, feedbackMode and tunedMode have no slider here.
struct SynthEngineOscProbControls
{
    juce::Colour colour;
    KnobPtr carrierFreq, modulatorFreq, fmDepth, feedback, carrierNote, modulatorNote;
};

struct SynthEngineOscillatorControls
{
    juce::Colour colour;
    KnobPtr carrierFreq, modulatorFreq, fmDepth, feedback;
    juce::ComboBox feedbackMode;
    std::unique_ptr<PgrnButton> tunedMode;
    std::unique_ptr<NoteValueControl> carrierNote, modulatorNote;
    KnobPtr carrierCents, modulatorCents;
    SynthEngineOscProbControls prob;
    LabelPtr carrierLabel, modulatorLabel, fmLabel, feedbackLabel;
};

struct SynthEngineFilterProbControls
{
    juce::Colour colour;
    // filterMode has no probability slider; only the three knobs do.
    KnobPtr cutoff, resonance, envelopeDepth;
};

struct SynthEngineFilterControls
{
    juce::Colour colour;
    KnobPtr cutoff, resonance;
    std::unique_ptr<pgrn::gui::MultiIconToggleControl> filterMode;
    KnobPtr envelopeDepth;
    SynthEngineFilterProbControls prob;
    LabelPtr cutoffLabel, resonanceLabel, envelopeDepthLabel, modeLabel;
};

struct SynthEngineAmpEnvelopeProbControls
{
    juce::Colour colour;
    KnobPtr attack, release, attackCurve, releaseCurve;
};

struct SynthEngineAmpEnvelopeControls
{
    juce::Colour colour;
    KnobPtr attack, release, attackCurve, releaseCurve;
    SynthEngineAmpEnvelopeProbControls prob;
    LabelPtr attackLabel, releaseLabel, attackCurveLabel, releaseCurveLabel;
};

struct SynthEngineModEnvelopeProbControls
{
    juce::Colour colour;
    // The loop toggle has no probability slider.
    KnobPtr release, releaseCurve, depth;
};

struct SynthEngineModEnvelopeControls
{
    juce::Colour colour;
    KnobPtr release;
    std::unique_ptr<PgrnButton> loop;
    KnobPtr releaseCurve, depth;
    SynthEngineModEnvelopeProbControls prob;
    LabelPtr releaseLabel, releaseCurveLabel, depthLabel;
};

struct SynthEngineGlobalControls
{
    juce::Colour colour;
    KnobPtr drive, triggerProbability, velocityRandomAmount;
    std::unique_ptr<PgrnButton> velocityTracking;
    // Held by value, unlike the other knobs, so it needs no creation step before use.
    juce::Slider amount;
    LabelPtr driveLabel, triggerProbabilityLabel, velocityRandomLabel, velocityLabel;
    LabelPtr amountDisplay;
    std::unique_ptr<pgrn::gui::IconButtonControl> randomizeSound;
};

struct SynthEnginePresetControls
{
    // Held by value, so it exists as soon as the record does. The three icon buttons beside it
    // start null.
    juce::TextButton soundName;
    std::unique_ptr<pgrn::gui::IconButtonControl> previous, next, random;
};
} // namespace torvanel
