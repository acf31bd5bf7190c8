/*
 * Draws the icon for the current index and advances that index on each click of a transparent
 * overlay button covering the control, writing the new index to the parameter as a normalised
 * value. Changes made elsewhere arrive through refreshFromParameter, which the updating flag
 * silences while a click writes its own value.
 */
#include "pgrn/gui/MultiIconToggleControl.h"

#include "pgrn/parameters/ParameterWriter.h"

namespace pgrn::gui
{
MultiIconToggleControl::MultiIconToggleControl (const juce::String& id, juce::AudioProcessorValueTreeState& s)
    : parameterID (id), store (s)
{
    overlay.setWantsKeyboardFocus (false);
    overlay.onClick = [this] { clickStep(); };
    addAndMakeVisible (overlay);
}

MultiIconToggleControl::~MultiIconToggleControl() = default;

void MultiIconToggleControl::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::transparentBlack);
    // An index with no icon (none added yet, or set out of range through setCurrentIndex) draws
    // nothing.
    if (auto* icon = getIcon (currentIndex))
        icon->drawWithin (g, overlay.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

void MultiIconToggleControl::resized() { overlay.setBounds (getLocalBounds()); }

void MultiIconToggleControl::addIcon (std::unique_ptr<juce::Drawable> icon) { icons.push_back (std::move (icon)); }

juce::Drawable* MultiIconToggleControl::getIcon (int index) const
{
    return juce::isPositiveAndBelow (index, getNumIcons()) ? icons[(size_t) index].get() : nullptr;
}

void MultiIconToggleControl::setCurrentIndex (int index)
{
    currentIndex = index;
    repaint();
}

void MultiIconToggleControl::refreshFromParameter()
{
    if (updating)
        return;
    if (auto* value = store.getRawParameterValue (parameterID))
    {
        // The raw value is the unnormalised choice index, truncated to int; indices outside the
        // icon list are ignored.
        const int index = static_cast<int> (value->load());
        if (juce::isPositiveAndBelow (index, getNumIcons()) && index != currentIndex)
            setCurrentIndex (index);
    }
}

void MultiIconToggleControl::clickStep()
{
    updating = true;
    // With three icons the index runs 0, 1, 2, 0; with none it stays 0.
    currentIndex = currentIndex + 1 < getNumIcons() ? currentIndex + 1 : 0;
    // Written to the parameter itself: the store's value tree trails the parameters by up
    // to half a second, and a write equal to a stale tree value would be dropped.
    if (auto* parameter = store.getParameter (parameterID))
        pgrn::writeNormalisedValue (*parameter, parameter->convertTo0to1 ((float) currentIndex));
    updating = false;
    repaint();
}
} // namespace pgrn::gui
