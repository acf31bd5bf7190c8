/*
 * Binds editor sliders, buttons and menus to parameters of one value-tree state and keeps each
 * attachment alive until destruction. Each control also gets its parameter ID as its component ID.
 */
#include "editor/ControlToParameterMapper.h"

namespace torvanel
{
namespace
{
template <typename Attachment>
void destroyLastToFirst (std::vector<std::unique_ptr<Attachment>>& attachments)
{
    // Popping from the back destroys attachments in reverse order of creation.
    while (! attachments.empty())
        attachments.pop_back();
}
} // namespace

// Only a pointer is kept, so the state must outlive this mapper.
ControlToParameterMapper::ControlToParameterMapper (juce::AudioProcessorValueTreeState& s) : store (&s) {}

ControlToParameterMapper::~ControlToParameterMapper()
{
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
    std::unique_ptr<juce::ButtonParameterAttachment> attachment;
    // For an unknown ID, a null entry is kept, and the button stays unattached but still gets its
    // component ID.
    if (auto* parameter = store->getParameter (parameterID))
        attachment = std::make_unique<juce::ButtonParameterAttachment> (*parameter, *button, store->undoManager);
    buttonAttachments.push_back (std::move (attachment));
    button->setComponentID (parameterID);
}

void ControlToParameterMapper::attachMenuToParameter (juce::ComboBox* box, const juce::String& parameterID)
{
    std::unique_ptr<juce::ComboBoxParameterAttachment> attachment;
    if (auto* parameter = store->getParameter (parameterID))
        attachment = std::make_unique<juce::ComboBoxParameterAttachment> (*parameter, *box, store->undoManager);
    comboBoxAttachments.push_back (std::move (attachment));
    box->setComponentID (parameterID);
}
} // namespace torvanel
