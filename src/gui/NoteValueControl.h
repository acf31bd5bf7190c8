#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

class TorvanelAudioProcessor;

namespace torvanel
{
// A note name ("C4", "A#2") in place of a frequency knob: an invisible slider over the
// label takes the drags, and `update` shows the parameter's current note.
class NoteValueControl : public juce::Component
{
public:
    NoteValueControl (TorvanelAudioProcessor& processor, const juce::String& parameterID, juce::Colour textColour);
    ~NoteValueControl() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    // Shows the parameter's value, truncated to a note number, as a note name.
    void update();

    // The name of a MIDI note with sharps and octave, middle C (60) as "C4"; empty outside 0 to 127.
    static juce::String noteName (double noteNumber);

    juce::Slider& getSlider() noexcept { return slider; }
    const juce::Label& getLabel() const noexcept { return label; }

private:
    TorvanelAudioProcessor& processor;
    juce::Colour textColour;
    juce::Slider slider;
    juce::Label label;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    juce::String parameterID;
};
} // namespace torvanel
