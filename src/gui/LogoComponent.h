#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace torvanel
{
// An SVG logo scaled to fit its bounds, placed left, right or centred, at an opacity.
class LogoComponent : public juce::Component
{
public:
    enum class Alignment { left, right, centred };

    LogoComponent (const char* svgData, int svgSize);
    ~LogoComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override {}

    void setAlignment (Alignment newAlignment);
    void setOpacity (float newOpacity);

private:
    std::unique_ptr<juce::Drawable> image;
    Alignment alignment = Alignment::centred;
    float opacity = 1.0f;
};
} // namespace torvanel
