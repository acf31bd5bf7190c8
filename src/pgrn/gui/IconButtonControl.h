#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace pgrn::gui
{
// A toggleable icon on the look's button body. The off image shows while the toggle is
// off; the on image (white recoloured to the look's TextButton textColourOnId) shows while
// the mouse holds the button down and whenever the toggle is on.
class IconButtonControl : public juce::DrawableButton
{
public:
    IconButtonControl (std::unique_ptr<juce::Drawable> offImage, std::unique_ptr<juce::Drawable> onImage);
    ~IconButtonControl() override;

    void lookAndFeelChanged() override;

    juce::Colour getOnColour() const noexcept { return onColour; }

private:
    juce::Colour onColourOfLook();
    void applyImages();

    std::unique_ptr<juce::Drawable> offImage;
    std::unique_ptr<juce::Drawable> onImage;
    juce::Colour onColour;
};
} // namespace pgrn::gui
