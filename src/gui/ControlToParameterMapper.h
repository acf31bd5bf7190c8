#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace torvanel
{
// Binds sliders, buttons and combo boxes to parameters and keeps the bindings alive.
// Declare it after the controls it binds, so that it goes first.
class ControlToParameterMapper
{
public:
    explicit ControlToParameterMapper (juce::AudioProcessorValueTreeState& store);
    ~ControlToParameterMapper();

    void attachSliderToParameter (juce::Slider* slider, const juce::String& parameterID);
    // An identifier the store does not have binds nothing; the control then works unbound.
    void attachButtonToParameter (juce::Button* button, const juce::String& parameterID);
    void attachMenuToParameter (juce::ComboBox* box, const juce::String& parameterID);

private:
    juce::AudioProcessorValueTreeState* store;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::ButtonParameterAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<juce::ComboBoxParameterAttachment>> comboBoxAttachments;
};
} // namespace torvanel
