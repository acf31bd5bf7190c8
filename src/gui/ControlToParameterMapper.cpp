/*
 * Creates the framework's attachments between controls and store parameters, and owns them in one
 * vector per kind of control, so they live as long as the mapper. Sliders are attached by
 * identifier directly. Buttons and combo boxes are attached only when the store has the parameter.
 * Each control gets the parameter identifier as its component identifier.
 */
#include "gui/ControlToParameterMapper.h"

namespace torvanel
{
namespace
{
// Binds `control` when the store has the parameter; keeps an empty entry otherwise.
template <typename Attachment, typename Control>
void attachIfFound (juce::AudioProcessorValueTreeState& store, std::vector<std::unique_ptr<Attachment>>& attachments,
                    Control& control, const juce::String& parameterID)
{
    std::unique_ptr<Attachment> attachment;
    if (auto* parameter = store.getParameter (parameterID))
        attachment = std::make_unique<Attachment> (*parameter, control, store.undoManager);
    // An entry is pushed even when it is empty, so the vector holds one entry per call.
    attachments.push_back (std::move (attachment));
    // This is set whether or not a binding was made.
    control.setComponentID (parameterID);
}

template <typename Attachment>
void destroyLastToFirst (std::vector<std::unique_ptr<Attachment>>& attachments)
{
    // pop_back destroys the newest attachment first, the reverse of the order in which they were
    // made.
    while (! attachments.empty())
        attachments.pop_back();
}
} // namespace

ControlToParameterMapper::ControlToParameterMapper (juce::AudioProcessorValueTreeState& s) : store (&s) {}

ControlToParameterMapper::~ControlToParameterMapper()
{
    // The vectors are emptied in the reverse of their declaration order, each from last to first.
    destroyLastToFirst (comboBoxAttachments);
    destroyLastToFirst (buttonAttachments);
    destroyLastToFirst (sliderAttachments);
}

void ControlToParameterMapper::attachSliderToParameter (juce::Slider* slider, const juce::String& parameterID)
{
    sliderAttachments.push_back (
        std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (*store, parameterID, *slider));
    slider->setComponentID (parameterID);
}

void ControlToParameterMapper::attachButtonToParameter (juce::Button* button, const juce::String& parameterID)
{
    attachIfFound (*store, buttonAttachments, *button, parameterID);
}

void ControlToParameterMapper::attachMenuToParameter (juce::ComboBox* box, const juce::String& parameterID)
{
    attachIfFound (*store, comboBoxAttachments, *box, parameterID);
}
} // namespace torvanel
