/*
 * Shows a parameter's value as a MIDI note name in a label. An invisible rotary slider over the
 * label, attached to the same parameter, takes the mouse drags. The text changes only when update
 * is called, which reads the store's raw value.
 */
#include "gui/NoteValueControl.h"

#include "engine/PluginProcessor.h"

namespace torvanel
{
NoteValueControl::NoteValueControl (TorvanelAudioProcessor& p, const juce::String& id, juce::Colour colour)
    : processor (p), textColour (colour), parameterID (id)
{
    label.setJustificationType (juce::Justification::centred);
    label.setFont (juce::Font (10.0f));
    label.setColour (juce::Label::textColourId, textColour);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (label);

    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // At zero alpha the slider is not drawn but still gets mouse events, so dragging works over
    // the text.
    slider.setAlpha (0.0f);
    addAndMakeVisible (slider);

    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (processor.parameters,
                                                                                         parameterID, slider);
}

NoteValueControl::~NoteValueControl() = default;

void NoteValueControl::paint (juce::Graphics& g) { g.fillAll (juce::Colours::black); }

void NoteValueControl::resized()
{
    label.setBounds (1, 1, juce::jmax (0, getWidth() - 2), juce::jmax (0, getHeight() - 2));
    // Sharing the label's bounds makes the whole text area draggable.
    slider.setBounds (label.getBounds());
}

void NoteValueControl::update()
{
    // An identifier the store does not have leaves the text unchanged.
    if (auto* value = processor.parameters.getRawParameterValue (parameterID))
        label.setText (noteName (value->load()), juce::dontSendNotification);
}

juce::String NoteValueControl::noteName (double noteNumber)
{
    // The range check is written negated so that NaN also gives empty text.
    if (! (noteNumber >= 0.0 && noteNumber < 128.0))
        return {};
    // The value is truncated, so 60.7 becomes note 60, which is named "C4" with sharps and the
    // octave shown.
    return juce::MidiMessage::getMidiNoteName (static_cast<int> (noteNumber), true, true, 4);
}
} // namespace torvanel
