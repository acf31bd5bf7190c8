#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace pgrn::gui
{
// The editor's look: flat dark panels, pie-segment knobs with a pointer, thin slider tracks
// with a bar thumb, and rounded buttons and boxes with a one-pixel drop shadow. Knobs and
// horizontal sliders whose "bipolar" property is 1 show their value as a deviation from the
// centre of their range.
class PGLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // An invisible button: the inc/dec areas of a slider stay clickable but draw nothing.
    class TransparentButton : public juce::TextButton
    {
    public:
        TransparentButton() : juce::TextButton (juce::String()) {}
        void paint (juce::Graphics&) override {}
    };

    PGLookAndFeel();
    ~PGLookAndFeel() override;

    // Stores 1 or 0 under "bipolar" in the component's properties; seen at its next repaint.
    static void setBipolarProperty (juce::Component& component, bool isBipolar);
    static bool isBipolar (const juce::Component& component);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;
    juce::Font getPopupMenuFont() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    juce::Button* createSliderButton (juce::Slider&, bool isIncrement) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
    // Sized from the text as drawTooltip lays it out, so that every wrapped line shows.
    juce::Rectangle<int> getTooltipBounds (const juce::String& text, juce::Point<int> mousePosition,
                                           juce::Rectangle<int> parentArea) override;

    // The plain font every text of the look uses.
    static juce::Font plainFont() { return juce::Font (12.0f); }

private:
    juce::TextLayout tooltipLayout (const juce::String& text);
};
} // namespace pgrn::gui
