#pragma once

#include "gui/PgrnButton.h"
#include "gui/PgrnKnob.h"
#include "pgrn/gui/IconButtonControl.h"

#include <memory>

namespace torvanel
{
class MainComponent;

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
    juce::TextButton focus;
    std::unique_ptr<juce::Label> ampCaption, panCaption, nameLabel;
};
} // namespace torvanel
