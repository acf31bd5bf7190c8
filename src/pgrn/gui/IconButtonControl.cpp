/*
 * Tints the on image with the look's TextButton textColourOnId. The constructor turns the image's
 * white into that colour. Each look-and-feel change recolours it from the previous tint to the new
 * one, then hands both images back to DrawableButton.
 */
#include "pgrn/gui/IconButtonControl.h"

namespace pgrn::gui
{
IconButtonControl::IconButtonControl (std::unique_ptr<juce::Drawable> off, std::unique_ptr<juce::Drawable> on)
    : juce::DrawableButton ("icon_button", juce::DrawableButton::ImageOnButtonBackground),
      offImage (std::move (off)),
      onImage (std::move (on))
{
    onColour = onColourOfLook();
    if (onImage != nullptr)
        onImage->replaceColour (juce::Colours::white, onColour);
    applyImages();
}

IconButtonControl::~IconButtonControl() = default;

void IconButtonControl::lookAndFeelChanged()
{
    const auto newColour = onColourOfLook();
    // Replace the colour last applied, not white: after the first tint the on image has no white
    // left, so onColour must always hold the tint actually in the image.
    if (onImage != nullptr)
        onImage->replaceColour (onColour, newColour);
    onColour = newColour;
    applyImages();
    juce::DrawableButton::lookAndFeelChanged();
}

// The look's own table decides, so a colour set on the button itself is not consulted.
juce::Colour IconButtonControl::onColourOfLook()
{
    auto& look = getLookAndFeel();
    const int id = juce::TextButton::textColourOnId;
    return look.isColourSpecified (id) ? look.findColour (id) : juce::Colours::black;
}

void IconButtonControl::applyImages()
{
    // The on image serves both as the pressed image and as the image while toggled on.
    setImages (offImage.get(), nullptr, onImage.get(), nullptr, onImage.get());
}
} // namespace pgrn::gui
