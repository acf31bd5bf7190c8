/*
 * Builds and styles the control kinds the editor pages share: white, centred, non-editable 10 pt
 * labels, knobs on a 0 to 1 range, and buttons drawn from SVG icons. The two button factories both
 * go through iconPair, which decodes the same SVG data twice and recolours the second copy. As a
 * result, one icon gives both the off and the on look. Each factory returns a new object that the
 * caller owns.
 */
#include "gui/UIControlFactory.h"

#include "gui/PgrnColours.h"

namespace torvanel
{
std::unique_ptr<juce::Label> UIControlFactory::createRegularLabel (const juce::String& text)
{
    auto label = std::make_unique<juce::Label>();
    styleRegularLabel (*label, text);
    return label;
}

void UIControlFactory::styleRegularLabel (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    // The alpha of 0 makes the background fully transparent, so only the text is drawn.
    label.setColour (juce::Label::backgroundColourId, PgrnColours::dark_grey.withAlpha ((juce::uint8) 0));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false, false);
    label.setFont (juce::Font (10.0f));
}

std::unique_ptr<PgrnKnob> UIControlFactory::createRegularKnob (juce::Colour colour)
{
    auto knob = std::make_unique<PgrnKnob>();
    // A normalised range with a step of 0.001, which gives 1001 positions.
    knob->setRange (0.0, 1.0, 0.001);
    knob->setColour (juce::Slider::rotarySliderFillColourId, colour);
    // The knob does not take keyboard focus when clicked; the toggle below does the same.
    knob->setWantsKeyboardFocus (false);
    return knob;
}

namespace
{
// The off image as drawn and the on image with white turned to `colour`.
std::pair<std::unique_ptr<juce::Drawable>, std::unique_ptr<juce::Drawable>> iconPair (const char* svgData, int svgSize,
                                                                                      juce::Colour colour)
{
    // Parsed twice so that each state owns its own drawable; replaceColour then changes only the
    // second one.
    auto offImage = juce::Drawable::createFromImageData (svgData, (size_t) svgSize);
    auto onImage = juce::Drawable::createFromImageData (svgData, (size_t) svgSize);
    // createFromImageData gives null when the data cannot be parsed; the recolour is skipped then,
    // and the result is passed on as it is.
    if (onImage != nullptr)
        onImage->replaceColour (juce::Colours::white, colour);
    return { std::move (offImage), std::move (onImage) };
}
} // namespace

std::unique_ptr<PgrnButton> UIControlFactory::createParameterToggleButton (const char* svgData, int svgSize,
                                                                           juce::Colour colour)
{
    auto [offImage, onImage] = iconPair (svgData, svgSize, colour);
    auto button = std::make_unique<PgrnButton> (std::move (offImage), std::move (onImage));
    button->setWantsKeyboardFocus (false);
    // Each click flips the button's own toggle state, so it keeps an on or off value.
    button->setClickingTogglesState (true);
    return button;
}

std::unique_ptr<pgrn::gui::IconButtonControl> UIControlFactory::createIconButton (const char* svgData, int svgSize,
                                                                                  juce::Colour pressedColour)
{
    auto [offImage, onImage] = iconPair (svgData, svgSize, pressedColour);
    // Unlike the toggle factory, this one makes no setClickingTogglesState call.
    return std::make_unique<pgrn::gui::IconButtonControl> (std::move (offImage), std::move (onImage));
}
} // namespace torvanel
