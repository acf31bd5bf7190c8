/*
 * Draws the plug-in's controls in one dark style on top of LookAndFeel_V4. The constructor fills
 * the colour table from PGColourPalette, and the slider, bubble and combo box painters read
 * colours back through the component's findColour, so a colour set on a control overrides the
 * table. A "bipolar" component property switches slider drawing to a centre mark or a fill from
 * the centre. tooltipLayout builds the tooltip text both to size its window and to draw it, so the
 * two stay in step.
 */
#include "pgrn/gui/PGLookAndFeel.h"

#include "pgrn/gui/PGColourPalette.h"

namespace pgrn::gui
{
namespace
{
constexpr float cornerSize = 4.0f;
constexpr float twoPi = juce::MathConstants<float>::twoPi;
constexpr float tooltipTextInset = 10.0f; // left of a tooltip's text, and right of its longest line

// Styles whose track runs left to right; drawLinearSlider draws only these.
bool isHorizontalStyle (juce::Slider::SliderStyle style)
{
    return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar
           || style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
}

// Angles are radians clockwise from twelve o'clock, as Path::addPieSegment takes them; an inner
// proportion of zero gives a solid wedge, not a ring.
void fillPie (juce::Graphics& g, juce::Rectangle<float> square, float fromAngle, float toAngle)
{
    juce::Path pie;
    pie.addPieSegment (square, fromAngle, toAngle, 0.0f);
    g.fillPath (pie);
}
} // namespace

PGLookAndFeel::PGLookAndFeel()
{
    const auto raisedGrey = PGColourPalette::darkGrey.brighter (0.1f);
    setColour (juce::Slider::rotarySliderFillColourId, PGColourPalette::blue);
    setColour (juce::Slider::textBoxTextColourId, PGColourPalette::blue);
    // IconButtonControl reads this entry to tint its on images, so changing it recolours every
    // icon button using this look.
    setColour (juce::TextButton::textColourOnId, PGColourPalette::blue);
    setColour (juce::ResizableWindow::backgroundColourId, PGColourPalette::darkGrey);
    setColour (juce::Slider::backgroundColourId, PGColourPalette::mediumGrey);
    setColour (juce::BubbleComponent::backgroundColourId, juce::Colours::black);
    setColour (juce::BubbleComponent::outlineColourId, PGColourPalette::mediumGrey);
    setColour (juce::TooltipWindow::textColourId, juce::Colours::white);
    setColour (juce::TooltipWindow::backgroundColourId, juce::Colours::black);
    setColour (juce::TooltipWindow::outlineColourId, PGColourPalette::mediumGrey);
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::black);
    setColour (juce::Slider::textBoxOutlineColourId, PGColourPalette::mediumGrey);
    setColour (juce::ComboBox::backgroundColourId, raisedGrey);
    setColour (juce::PopupMenu::backgroundColourId, PGColourPalette::darkGrey.darker (0.4f));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, PGColourPalette::mediumGrey);
    setColour (juce::TextButton::buttonColourId, raisedGrey);
    setColour (juce::TextButton::buttonOnColourId, juce::Colours::black);
    setColour (juce::TextButton::textColourOffId, juce::Colours::white);
}

PGLookAndFeel::~PGLookAndFeel() = default;

void PGLookAndFeel::setBipolarProperty (juce::Component& component, bool isBipolar)
{
    component.getProperties().set ("bipolar", isBipolar ? 1 : 0);
}

bool PGLookAndFeel::isBipolar (const juce::Component& component)
{
    return static_cast<int> (component.getProperties().getWithDefault ("bipolar", 0)) == 1;
}

void PGLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                                          bool /*isHighlighted*/, bool isDown)
{
    // Inset half a pixel, then one more pixel off the bottom, so that the black copy shifted down
    // by one pixel still fits inside the button and shows as a line beneath the body.
    auto bounds = button.getLocalBounds().toFloat().reduced (0.5f);
    bounds.removeFromBottom (1.0f);

    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (bounds.translated (0.0f, 1.0f), cornerSize);

    // Disabled bodies take half the given alpha; pressed ones are darkened by 0.4, whatever the
    // highlight state.
    auto body = colour.withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);
    if (isDown)
        body = body.darker (0.4f);
    g.setColour (body);

    const bool left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();
    // A corner stays round only when neither of its two edges is connected; for example, a button
    // connected on the left keeps round top-right and bottom-right corners.
    if (left || right || top || bottom)
    {
        juce::Path shape;
        shape.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), cornerSize,
                                   cornerSize, ! (left || top), ! (right || top), ! (left || bottom),
                                   ! (right || bottom));
        g.fillPath (shape);
    }
    else
    {
        g.fillRoundedRectangle (bounds, cornerSize);
    }
}

// All four fonts come from plainFont, so buttons, menus, combo boxes and the value bubble share
// one face.
juce::Font PGLookAndFeel::getTextButtonFont (juce::TextButton&, int) { return plainFont(); }
juce::Font PGLookAndFeel::getPopupMenuFont() { return plainFont(); }
juce::Font PGLookAndFeel::getComboBoxFont (juce::ComboBox&) { return plainFont(); }
juce::Font PGLookAndFeel::getSliderPopupFont (juce::Slider&) { return plainFont(); }

// The outline colour fills the whole body and the background fills one pixel inside it, leaving a
// one-pixel border; the tip position is ignored, so bubbles have no pointer.
void PGLookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>&,
                                const juce::Rectangle<float>& body)
{
    g.setColour (bubble.findColour (juce::BubbleComponent::outlineColourId));
    g.fillRoundedRectangle (body, 2.0f);
    g.setColour (bubble.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillRoundedRectangle (body.reduced (1.0f), 2.0f);
}

void PGLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                  juce::ComboBox& box)
{
    const float corner = box.findParentComponentOfClass<juce::ChoicePropertyComponent>() != nullptr ? 0.0f : 3.0f;
    // The body is one pixel shorter than the box, with a black copy one pixel lower showing as a
    // bottom line; jmax keeps the sizes non-negative for empty boxes.
    const float h = static_cast<float> (juce::jmax (0, height - 1));
    const float w = static_cast<float> (juce::jmax (0, width));

    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (0.0f, 1.0f, w, h, corner);
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, corner);

    // An 8-pixel-wide, 5-pixel-tall chevron centred 13 pixels from the right edge; height / 2 is
    // integer division, so a 21-pixel box puts its middle at 10.
    const float middle = static_cast<float> (height / 2);
    juce::Path arrow;
    arrow.startNewSubPath ((float) width - 17.0f, middle - 2.0f);
    arrow.lineTo ((float) width - 13.0f, middle + 3.0f);
    arrow.lineTo ((float) width - 9.0f, middle - 2.0f);
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha ((juce::uint8) (box.isEnabled() ? 0xe6 : 0x33)));
    g.strokePath (arrow, juce::PathStrokeType (1.0f));
}

void PGLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float,
                                      float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style == juce::Slider::IncDecButtons || ! isHorizontalStyle (style))
        return;

    const auto thumbColour = slider.findColour (juce::Slider::thumbColourId);
    g.setColour (juce::Colours::black);
    // A 4-pixel black track across the full width, centred vertically: for a height of 20 it
    // covers rows y + 8 to y + 11.
    g.fillRect (x, y + (height - 4) / 2, width, 4);

    // Bipolar sliders get a 4 by 2 mark at the horizontal centre, in the thumb colour at alpha
    // 0x99.
    if (isBipolar (slider))
    {
        g.setColour (thumbColour.withAlpha ((juce::uint8) 0x99));
        g.fillRect (x + (width - 4) / 2, y + (height - 4) / 2 + 1, 4, 2);
    }

    // The thumb is a 4-pixel bar centred on sliderPos: a translucent black full-height bar first,
    // then the thumb colour half a pixel lower and two pixels shorter, so some black stays
    // visible, mostly beneath it.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xcc));
    g.fillRect (juce::Rectangle<float> (sliderPos - 2.0f, (float) y, 4.0f, (float) height));
    g.setColour (thumbColour);
    g.fillRect (juce::Rectangle<float> (sliderPos - 2.0f, (float) y + 0.5f, 4.0f, (float) juce::jmax (0, height - 2)));
}

void PGLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                      float startAngle, float endAngle, juce::Slider& slider)
{
    // Leaves a two-pixel margin inside the smaller side: a 40 by 30 area gives a radius of 13.
    const float radius = juce::jmax (0.0f, juce::jmin ((float) width / 2.0f, (float) height / 2.0f) - 2.0f);
    const juce::Point<float> centre ((float) x + (float) width / 2.0f, (float) y + (float) height / 2.0f);
    const juce::Rectangle<float> knob (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
    // sliderPos is the value's 0 to 1 proportion: with a start of -2.5, an end of 2.5 and
    // sliderPos 0.25, the angle is -1.25.
    const float angle = startAngle + sliderPos * (endAngle - startAngle);
    const auto background = slider.findColour (juce::Slider::backgroundColourId);
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);
    const bool enabled = slider.isEnabled();

    g.setColour (background.brighter (0.1f));
    fillPie (g, knob, startAngle, endAngle);

    g.setColour (fill.withAlpha ((juce::uint8) (enabled ? 204 : 102)));
    // The bipolar fill runs between the pointer and twoPi (top centre), ordered so that the
    // smaller angle comes first. It marks the middle of the sweep only when the rotary range is
    // symmetric about 2π, as with the 1.2π to 2.8π default.
    if (isBipolar (slider))
    {
        const double proportion = slider.valueToProportionOfLength (slider.getValue());
        if (proportion < 0.5)
            fillPie (g, knob, angle, twoPi);
        else
            fillPie (g, knob, twoPi, angle);
    }
    else
    {
        fillPie (g, knob, startAngle, angle);
    }

    // A darker disc two pixels inside the edge covers the pie's middle, leaving a two-pixel rim of
    // track and fill.
    g.setColour (background.darker (0.3f));
    g.fillEllipse (knob.getX() + 2.0f, knob.getY() + 2.0f, 2.0f * radius - 4.0f, 2.0f * radius - 4.0f);

    // The cap is inset by a fifth of the radius, with a black copy one pixel lower under a face
    // one pixel smaller all round: a radius of 20 gives an inset of 4 and a cap diameter of 32.
    const float inset = 0.2f * radius;
    const float capDiameter = 2.0f * radius - 2.0f * inset;
    g.setColour (juce::Colours::black);
    g.fillEllipse (knob.getX() + inset, knob.getY() + inset + 1.0f, capDiameter, capDiameter);
    g.setColour (background.darker (0.1f));
    g.fillEllipse (knob.getX() + inset + 1.0f, knob.getY() + inset + 1.0f, capDiameter - 2.0f, capDiameter - 2.0f);

    juce::Path pointer;
    // A line from 0.3 to 0.64 of the radius above the origin, 0.08 radius thick, rotated by angle
    // about the origin and then moved to the centre; angle 0 points straight up.
    pointer.addLineSegment ({ 0.0f, -0.3f * radius, 0.0f, -0.64f * radius }, 0.08f * radius);
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));
    g.setColour (fill.withAlpha ((juce::uint8) (enabled ? 255 : 128)));
    g.fillPath (pointer);
}

juce::Button* PGLookAndFeel::createSliderButton (juce::Slider&, bool) { return new TransparentButton(); }

juce::Label* PGLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (plainFont());
    return label;
}

juce::Slider::SliderLayout PGLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    // Only IncDecButtons sliders differ: their text box and slider area both take the whole
    // component.
    if (slider.getSliderStyle() != juce::Slider::IncDecButtons)
        return juce::LookAndFeel_V4::getSliderLayout (slider);

    juce::Slider::SliderLayout layout;
    layout.sliderBounds = slider.getLocalBounds();
    layout.textBoxBounds = slider.getLocalBounds();
    return layout;
}

void PGLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    const auto w = (float) width, h = (float) height;
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    // The outline is drawn half a pixel inside, so its one-pixel stroke lies wholly within the
    // window.
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 5.0f);
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 5.0f, 1.0f);

    // centredLeft justification centres the text vertically in this area, which starts
    // tooltipTextInset from the left.
    tooltipLayout (text).draw (g, { tooltipTextInset, 0.0f, w - tooltipTextInset, h });
}

juce::TextLayout PGLookAndFeel::tooltipLayout (const juce::String& text)
{
    juce::AttributedString styled;
    styled.setJustification (juce::Justification::centredLeft);
    styled.append (text, plainFont(), findColour (juce::TooltipWindow::textColourId));
    juce::TextLayout layout;
    // Lines are balanced to similar lengths within a 400-pixel maximum width.
    layout.createLayoutWithBalancedLineLengths (styled, 400.0f);
    return layout;
}

juce::Rectangle<int> PGLookAndFeel::getTooltipBounds (const juce::String& text, juce::Point<int> mouse,
                                                      juce::Rectangle<int> parentArea)
{
    // With the pointer at (100, 50) in an 800 by 600 area, the box starts at (124, 56);
    // constrainedWithin moves it back inside the area if it would overflow.
    const auto layout = tooltipLayout (text);
    // A 200.3 by 14 layout gives a 221 by 22 window: the inset on both sides, 8 pixels of height,
    // each rounded up.
    const int w = (int) std::ceil (layout.getWidth() + 2.0f * tooltipTextInset);
    const int h = (int) std::ceil (layout.getHeight() + 8.0f);
    // Beside the pointer, towards the middle of the area.
    return juce::Rectangle<int> (mouse.x > parentArea.getCentreX() ? mouse.x - (w + 12) : mouse.x + 24,
                                 mouse.y > parentArea.getCentreY() ? mouse.y - (h + 6) : mouse.y + 6, w, h)
        .constrainedWithin (parentArea);
}
} // namespace pgrn::gui
