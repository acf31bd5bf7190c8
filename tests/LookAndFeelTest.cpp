// The editor's look, read back from pixels where its drawing is fixed.
#include "BinaryData.h"
#include "GuiTestHelpers.h"
#include "gui/SoundEditorHelp.h"
#include "gui/PGTransparentLook.h"
#include "pgrn/gui/PGColourPalette.h"
#include "pgrn/gui/PGLookAndFeel.h"

#include <gtest/gtest.h>

using namespace gui_testing;
using pgrn::gui::PGColourPalette;
using pgrn::gui::PGLookAndFeel;

namespace
{
// The rotary sweep is centred on twoPi, so angles given to pointAt here count from twelve o'clock:
// -0.4 lies just left of the top, 0.4 just right of it, and -2.2 lies near the start angle of
// -2.5.
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float twoPi = juce::MathConstants<float>::twoPi;
// Pure red keeps the value arc apart from the greys under it: a grey has equal red and green, so
// only pixels tinted by this fill pass isArc.
const juce::Colour fill { 0xffff0000 };

// The margin of 80 lets anti-aliased edges fail while a fill blended well over grey passes. For
// example, red 255 at alpha 204 over a grey with red and green near 100 gives red near 224 and
// green near 20.
bool isArc (juce::Colour c) { return c.getRed() > c.getGreen() + 80; }

// A 100 x 100 knob on the look, swept symmetrically about twelve o'clock; value arcs are
// read in the ring between the rim (radius 46) and the edge (radius 48).
struct KnobFixture : ::testing::Test
{
    PGLookAndFeel look;
    juce::Slider knob { juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox };
    const juce::Point<float> centre { 50.0f, 50.0f };
    // Midway between the rim at 46 and the edge at 48, so a sample lands inside the arc band and
    // not on its anti-aliased borders.
    static constexpr float ringDistance = 47.0f;

    KnobFixture()
    {
        knob.setLookAndFeel (&look);
        knob.setBounds (0, 0, 100, 100);
        knob.setRange (0.0, 1.0);
        // This gives a 5-radian sweep from twoPi - 2.5 to twoPi + 2.5, so a value v sits at start
        // + 5v. Value 0.5 lands on twoPi, the top. Value 0.3 lands on twoPi - 1.0, and 0.7 on
        // twoPi + 1.0.
        knob.setRotaryParameters (twoPi - 2.5f, twoPi + 2.5f, true);
        knob.setColour (juce::Slider::rotarySliderFillColourId, fill);
    }
    // Detaches the look so that the slider no longer holds a pointer to this fixture's member.
    ~KnobFixture() override { knob.setLookAndFeel (nullptr); }

    // The bipolar property is set before painting, so each image reflects both the value and the
    // mode passed in.
    juce::Image drawAt (double value, bool bipolar)
    {
        knob.setValue (value, juce::dontSendNotification);
        PGLookAndFeel::setBipolarProperty (knob, bipolar);
        return paintToImage (knob);
    }
    // Samples the ring at one angle and reports whether the red value arc covers it.
    bool arcAt (const juce::Image& image, float angle) { return isArc (pixel (image, pointAt (centre, angle, ringDistance))); }
};
} // namespace

TEST_F (KnobFixture, BipolarArcGrowsFromTheTopTowardsThePointer)
{
    struct Case { double value; bool arcLeftOfTop, arcRightOfTop, arcNearStart; };
    // With value 0.3 the pointer sits at twoPi - 1.0. A bipolar arc from the top then spans -1.0
    // to 0, which covers -0.4 but neither 0.4 nor -2.2. Value 0.7 mirrors this.
    const Case cases[] = {
        { 0.5, false, false, false }, // exactly centred: empty arc
        { 0.3, true, false, false },  // below: anticlockwise from the top
        { 0.7, false, true, false },  // above: clockwise from the top
    };
    for (const auto& c : cases)
    {
        const auto image = drawAt (c.value, true);
        EXPECT_EQ (arcAt (image, -0.4f), c.arcLeftOfTop) << c.value;
        EXPECT_EQ (arcAt (image, 0.4f), c.arcRightOfTop) << c.value;
        // -2.2 must stay empty in every bipolar case, which shows that the arc never starts from
        // the sweep's start angle.
        EXPECT_EQ (arcAt (image, -2.2f), c.arcNearStart) << c.value;
    }
}

TEST_F (KnobFixture, UnipolarArcRunsFromTheStartAngle)
{
    // The first image is drawn with no bipolar property at all, and the second with the property
    // set to false. Both must draw the same unipolar arc.
    knob.getProperties().remove ("bipolar");
    knob.setValue (0.3, juce::dontSendNotification);
    const auto neverSet = paintToImage (knob);
    const auto setToZero = drawAt (0.3, false);
    for (const auto& image : { neverSet, setToZero })
    {
        // A unipolar 0.3 runs from -2.5 to -1.0, so it covers -2.2 and stops before -0.4.
        EXPECT_TRUE (arcAt (image, -2.2f));
        EXPECT_FALSE (arcAt (image, -0.4f));
    }
}

TEST_F (KnobFixture, DisabledKnobDimsArcAndPointerOnly)
{
    const auto arcPoint = pointAt (centre, -2.2f, ringDistance);
    // The pointer angle is start + 0.3 * 5, which is twoPi - 1.0. It is sampled at 0.47 of the 48
    // outer radius, about 22.6 from the centre.
    const float pointerAngle = (twoPi - 2.5f) + 0.3f * 5.0f;
    const auto pointerPoint = pointAt (centre, pointerAngle, 0.47f * 48.0f);
    // Angle 1.0 lies past the pointer at -1.0, so this point shows the bare track. Radius 10 at pi
    // falls on the cap, at the bottom.
    const auto trackPoint = pointAt (centre, 1.0f, ringDistance);
    const auto capPoint = pointAt (centre, pi, 10.0f);

    const auto enabled = drawAt (0.3, false);
    knob.setEnabled (false);
    const auto disabled = drawAt (0.3, false);

    // Arc and pointer over the grey below them, at alpha 204/102 and 255/128.
    const auto track = PGColourPalette::mediumGrey.brighter (0.1f);
    const auto cap = PGColourPalette::mediumGrey.darker (0.1f);
    // The red fill has red 255, so blending it at alpha a over the track gives trackRed + (255 -
    // trackRed) * a / 255. Disabling halves the arc alpha from 204 to 102, and the pointer alpha
    // from 255 to 128 over the cap. The tolerance of 3 absorbs rounding.
    EXPECT_NEAR (pixel (enabled, arcPoint).getRed(), track.getRed() + (255 - track.getRed()) * 204 / 255, 3);
    EXPECT_NEAR (pixel (disabled, arcPoint).getRed(), track.getRed() + (255 - track.getRed()) * 102 / 255, 3);
    EXPECT_NEAR (pixel (enabled, pointerPoint).getRed(), 255, 3);
    EXPECT_NEAR (pixel (disabled, pointerPoint).getRed(), cap.getRed() + (255 - cap.getRed()) * 128 / 255, 3);
    // Disabling changes only the arc and the pointer: the track and cap pixels must match exactly
    // between the two images.
    EXPECT_EQ (pixel (enabled, trackPoint), pixel (disabled, trackPoint));
    EXPECT_EQ (pixel (enabled, capPoint), pixel (disabled, capPoint));
    EXPECT_EQ (pixel (enabled, trackPoint), track);
}

// The bounds are 20 x 40, so the smaller half is 10 and the radius is 8, centred at (10, 20). The
// pixel centres are checked at 7.5 and 9.5 from that centre.
TEST (LookAndFeel, KnobRadiusIsTheSmallerHalfMinusTwo)
{
    PGLookAndFeel look;
    juce::Slider knob (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    knob.setRotaryParameters (twoPi - 2.5f, twoPi + 2.5f, true);
    juce::Image image (juce::Image::ARGB, 20, 40, true);
    juce::Graphics g (image);
    // sliderPos 0 with the same start and end angles puts the value at the sweep start. The call
    // goes straight to the look, with no component paint.
    look.drawRotarySlider (g, 0, 0, 20, 40, 0.0f, twoPi - 2.5f, twoPi + 2.5f, knob);
    EXPECT_GT (image.getPixelAt (10, 12).getAlpha(), 200); // 7.5 from the centre, inside
    EXPECT_EQ (image.getPixelAt (10, 10).getAlpha(), 0);   // 9.5 from the centre, outside
    EXPECT_EQ (image.getPixelAt (10, 31).getAlpha(), 0);   // the gap at the bottom stays empty
}

TEST (LookAndFeel, LinearSliderTrackCentreMarkAndThumb)
{
    PGLookAndFeel look;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setColour (juce::Slider::thumbColourId, juce::Colours::lime);
    PGLookAndFeel::setBipolarProperty (slider, true);

    // sliderPos 80 over the range 0 to 100 places the thumb at x = 80 in the 100-wide image.
    auto draw = [&] (juce::Slider::SliderStyle style, int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        look.drawLinearSlider (g, 0, 0, width, height, 80.0f, 0.0f, 100.0f, style, slider);
        return image;
    };

    const auto horizontal = draw (juce::Slider::LinearHorizontal, 100, 10);
    // In a 10-pixel-high image the track is the four black rows 3 to 6. The rows above and below
    // stay transparent away from the thumb and the mark.
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ (horizontal.getPixelAt (20, y), (y >= 3 && y < 7) ? juce::Colours::black : juce::Colour())
            << "row " << y;
    // The centre mark: 4 x 2 at (48, 4), thumb colour at alpha 0x99 over the black track.
    const auto mark = horizontal.getPixelAt (49, 4);
    // Lime has green 255, so at alpha 0x99 over black its green comes out near 0x99. Row 6 and
    // column 46 sit just outside the 4 x 2 mark and stay track black.
    EXPECT_NEAR (mark.getGreen(), 0x99, 2);
    EXPECT_EQ (horizontal.getPixelAt (49, 6), juce::Colours::black);
    EXPECT_EQ (horizontal.getPixelAt (46, 4), juce::Colours::black);
    // The 4-pixel thumb around 80, full height.
    EXPECT_EQ (horizontal.getPixelAt (79, 1), juce::Colours::lime);
    EXPECT_EQ (horizontal.getPixelAt (84, 1).getAlpha(), 0);

    // Vertical and inc/dec styles must draw nothing. Every 7th row is sampled across the full
    // width.
    for (auto style : { juce::Slider::LinearVertical, juce::Slider::IncDecButtons })
    {
        const auto image = draw (style, 10, 100);
        for (int y = 0; y < 100; y += 7)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << "style " << style;
    }
}

TEST (LookAndFeel, ButtonBodyHonoursConnectedEdges)
{
    PGLookAndFeel look;
    juce::TextButton button;
    button.setLookAndFeel (&look);
    button.setBounds (0, 0, 40, 20);

    // A connected edge squares off the corners on that side, so pixel (1, 1) or (38, 1) becomes
    // opaque only when its side is connected.
    struct Case { int edges; bool squareTopLeft, squareTopRight; };
    const Case cases[] = { { 0, false, false },
                           { juce::Button::ConnectedOnLeft, true, false },
                           { juce::Button::ConnectedOnRight, false, true },
                           { juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight, true, true } };
    for (const auto& c : cases)
    {
        button.setConnectedEdges (c.edges);
        const auto image = paintToImage (button);
        EXPECT_EQ (image.getPixelAt (1, 1).getAlpha() > 200, c.squareTopLeft) << c.edges;
        EXPECT_EQ (image.getPixelAt (38, 1).getAlpha() > 200, c.squareTopRight) << c.edges;
        // The body centre keeps the button colour whatever the edges.
        EXPECT_EQ (image.getPixelAt (20, 10), juce::Colour (0xff2d2d2d)) << c.edges;
    }
    button.setLookAndFeel (nullptr);
}

TEST (LookAndFeel, ColourTableAndFonts)
{
    PGLookAndFeel look;
    EXPECT_EQ (look.findColour (juce::ComboBox::backgroundColourId), juce::Colour (0xff2d2d2d));
    EXPECT_EQ (look.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff2d2d2d));
    EXPECT_EQ (look.findColour (juce::PopupMenu::backgroundColourId), juce::Colour (0xff111111));
    EXPECT_EQ (look.findColour (juce::TextButton::textColourOnId), PGColourPalette::blue);
    EXPECT_EQ (look.findColour (juce::ResizableWindow::backgroundColourId), PGColourPalette::darkGrey);
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 12.0f);

    juce::Slider slider;
    std::unique_ptr<juce::Label> textBox (look.createSliderTextBox (slider));
    EXPECT_FLOAT_EQ (textBox->getFont().getHeight(), 12.0f);
    std::unique_ptr<juce::Button> incDec (look.createSliderButton (slider, true));
    // The inc/dec buttons must be the look's TransparentButton type.
    EXPECT_NE (dynamic_cast<PGLookAndFeel::TransparentButton*> (incDec.get()), nullptr);

    juce::Slider incDecSlider (juce::Slider::IncDecButtons, juce::Slider::TextBoxLeft);
    incDecSlider.setBounds (0, 0, 60, 20);
    const auto layout = look.getSliderLayout (incDecSlider);
    // For an inc/dec slider with its text box on the left, the layout returns the whole bounds for
    // both the buttons and the text box, so the two overlap.
    EXPECT_EQ (layout.sliderBounds, incDecSlider.getLocalBounds());
    EXPECT_EQ (layout.textBoxBounds, incDecSlider.getLocalBounds());
}

TEST (LookAndFeel, LongTooltipsWrapIntoBalancedLines)
{
    PGLookAndFeel look;
    // The sentence is repeated three times, so it is too long for one line within a 400-wide
    // layout at 12 points.
    const juce::String text = juce::String::repeatedString ("Randomizes every sound value of the part within the amount ", 3);
    juce::Image image (juce::Image::ARGB, 440, 80, true);
    juce::Graphics g (image);
    look.drawTooltip (g, text, 440, 80);

    juce::AttributedString styled;
    styled.append (text, juce::Font (12.0f));
    juce::TextLayout layout;
    // This rebuilds the same balanced 12-point layout outside the look, only to prove the text
    // breaks into several lines.
    layout.createLayoutWithBalancedLineLengths (styled, 400.0f);
    EXPECT_GT (layout.getNumLines(), 1);
    // The middle of the 440 x 80 box is fully opaque, while the top-left corner is cut away by the
    // rounding.
    EXPECT_EQ (image.getPixelAt (220, 40).getAlpha(), 255); // black body under the text
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);      // rounded corner
}

// The tooltip window is sized for the lines the look draws, in the editor's typeface: the
// base class's box, laid out in 13-point bold, broke long help differently and cut it off.
TEST (LookAndFeel, TooltipWindowHoldsEveryDrawnLine)
{
    PGLookAndFeel look;
    // The embedded typeface becomes the default sans serif, and setting this look as the default
    // makes juce::Font (12.0f) below resolve to it. The expected layouts are therefore measured in
    // the typeface the look draws with.
    look.setDefaultSansSerifTypeface (juce::Typeface::createSystemTypefaceFor (
        BinaryData::OrbitronMedium_ttf, (size_t) BinaryData::OrbitronMedium_ttfSize));
    juce::LookAndFeel::setDefaultLookAndFeel (&look);
    for (const auto& text : { juce::String ("Sound Amplitude"), torvanel::SoundEditorHelp::forControl ("Cutoff Random", true),
                              juce::String::repeatedString ("Randomizes every sound value of the part ", 4) })
    {
        juce::AttributedString styled;
        styled.append (text, juce::Font (12.0f));
        juce::TextLayout layout;
        layout.createLayoutWithBalancedLineLengths (styled, 400.0f);
        // The pointer is at (100, 100) inside an 860 x 630 parent area. The box must fit the
        // balanced layout plus 10 of padding, stay at most 420 wide, and sit at (124, 106), that
        // is 24 right of and 6 below the pointer.
        const auto box = look.getTooltipBounds (text, { 100, 100 }, { 0, 0, 860, 630 });
        EXPECT_GE ((float) box.getWidth(), layout.getWidth() + 10.0f) << "the longest line is cut off: " << text;
        EXPECT_GE ((float) box.getHeight(), layout.getHeight()) << text;
        EXPECT_LE (box.getWidth(), 420) << text;
        EXPECT_EQ (box.getPosition(), juce::Point<int> (124, 106)) << "right of and below a pointer in the upper left";
    }
    // The default must be cleared before the local look goes out of scope.
    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

TEST (LookAndFeel, TransparentLookHidesButtonsAndKnobsButKeepsThemActive)
{
    torvanel::PGTransparentLook transparent;
    juce::TextButton button ("CLICK");
    juce::Slider knob (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    // Both controls are checked the same way. Every third pixel in each direction must be fully
    // transparent, yet a hit test at the centre still succeeds.
    for (juce::Component* c : { (juce::Component*) &button, (juce::Component*) &knob })
    {
        c->setLookAndFeel (&transparent);
        c->setBounds (0, 0, 60, 30);
        c->setVisible (true);
        const auto image = paintToImage (*c);
        for (int y = 0; y < 30; y += 3)
            for (int x = 0; x < 60; x += 3)
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0);
        EXPECT_TRUE (c->hitTest (30, 15));
    }
    // A click at the centre of the invisible button must still fire onClick exactly once.
    click (button, { 30.0f, 15.0f });
    EXPECT_EQ (clicks, 1);
    button.setLookAndFeel (nullptr);
    knob.setLookAndFeel (nullptr);
}
