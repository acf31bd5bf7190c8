/*
 * Decodes the SVG bytes once into a drawable. It paints the drawable scaled to the bounds,
 * vertically centred, placed horizontally by the alignment, at the chosen opacity. Both setters
 * repaint, so a change shows at once.
 */
#include "gui/LogoComponent.h"

namespace torvanel
{
LogoComponent::LogoComponent (const char* svgData, int svgSize)
    : image (juce::Drawable::createFromImageData (svgData, (size_t) svgSize))
{
    setOpaque (false);
}

LogoComponent::~LogoComponent() = default;

void LogoComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::transparentBlack);
    // Bytes that failed to decode leave image null, and the component then draws nothing.
    if (image == nullptr)
        return;

    const int horizontal = alignment == Alignment::left    ? juce::RectanglePlacement::xLeft
                           : alignment == Alignment::right ? juce::RectanglePlacement::xRight
                                                           : juce::RectanglePlacement::xMid;
    // With no stretch flag, the placement keeps the image's proportions. Any spare width is left
    // empty on the sides the alignment does not anchor.
    image->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement (horizontal | juce::RectanglePlacement::yMid),
                       opacity);
}

void LogoComponent::setAlignment (Alignment newAlignment)
{
    alignment = newAlignment;
    repaint();
}

void LogoComponent::setOpacity (float newOpacity)
{
    opacity = newOpacity;
    repaint();
}
} // namespace torvanel
