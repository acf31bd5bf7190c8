#pragma once

#include "gui/PgrnButton.h"
#include "gui/PgrnKnob.h"
#include "gui/SoundNameLabel.h"
#include "pgrn/gui/IconButtonControl.h"

#include <memory>

namespace torvanel
{
class MainComponent;

// A part's pad: an invisible button over its whole strip. Over the sound name its hover
// help is the whole name, which the name label may show shortened.
class PartPad : public juce::TextButton
{
public:
    void setSoundNameLabel (const juce::Label& label) { soundName = &label; }
    juce::String getTooltip() override;

private:
    const juce::Label* soundName = nullptr;
};

// One part's strip of the mixer band: level and pan, mute and solo, sound stepping, the
// sound name, and an invisible pad over the whole strip that selects the part. Its
// controls are children of the main panel.
class MixerChannelControls
{
public:
    MixerChannelControls (MainComponent& panel, int partIndex);

    void positionControls (juce::Rectangle<int> strip);

    std::unique_ptr<PgrnKnob> level, pan;
    std::unique_ptr<PgrnButton> solo, mute;
    std::unique_ptr<pgrn::gui::IconButtonControl> previousSound, nextSound, randomSound;
    PartPad focus;
    std::unique_ptr<juce::Label> ampCaption, panCaption;
    std::unique_ptr<SoundNameLabel> nameLabel;
    // The part's note name (C, C#, ...) in the pad's top-left corner: the key that plays it.
    std::unique_ptr<juce::Label> noteName;

private:
    void createButtonsAndKnobs (juce::Colour colour);
    void createLabels (juce::Colour colour, int part);
    void attachToParameters (MainComponent& panel, int part);
    void addSoundStepping (MainComponent& panel, int part);
    void addPadAndLabels (MainComponent& panel);
};
} // namespace torvanel
