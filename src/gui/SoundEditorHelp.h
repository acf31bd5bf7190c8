#pragma once

#include <juce_core/juce_core.h>

namespace torvanel::SoundEditorHelp
{
// Ends the help of every control that learns a MIDI controller.
inline constexpr const char* midiLearnHint = "Alt-click learns a MIDI controller.";

// The hover help of the sound editor's control with this accessibility title; with
// `learnsMidiController` it ends with the MIDI-learn hint. Empty for a title it does not know.
juce::String forControl (const juce::String& title, bool learnsMidiController);
} // namespace torvanel::SoundEditorHelp
