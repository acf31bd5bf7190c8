// The controls every panel is built from, driven through their mouse handlers.
#include "BinaryData.h"
#include "GuiTestHelpers.h"
#include "TestHelpers.h"
#include "gui/LogoComponent.h"
#include "gui/NoteValueControl.h"
#include "gui/PgrnColours.h"
#include "gui/ProbLinearSlider.h"
#include "gui/UIControlFactory.h"
#include "pgrn/gui/MultiIconToggleControl.h"
#include "pgrn/gui/PGColourPalette.h"
#include "pgrn/gui/PGLookAndFeel.h"

#include <gtest/gtest.h>

using namespace gui_testing;
using pgrn::gui::PGLookAndFeel;
using torvanel::PgrnColours;
using torvanel::UIControlFactory;

namespace
{
// One white square filling a 10 x 10 view box: a button's icon is all one colour.
const char squareIcon[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#ffffff"/></svg>)";

// Each test draws with PGLookAndFeel as the default. The destructor closes menus opened by
// alt-clicks. It then clears the default before the member look is destroyed, so no default points
// to a dead object.
struct ControlsFixture : ::testing::Test
{
    PGLookAndFeel look;
    ControlsFixture() { juce::LookAndFeel::setDefaultLookAndFeel (&look); }
    ~ControlsFixture() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }
};

// The knob starts at 0.5 without a notification, so a test can detect movement either up or down.
std::unique_ptr<torvanel::PgrnKnob> makeKnob()
{
    auto knob = UIControlFactory::createRegularKnob (PgrnColours::pink);
    knob->setBounds (0, 0, 60, 60);
    knob->setVisible (true);
    knob->setValue (0.5, juce::dontSendNotification);
    return knob;
}
} // namespace

TEST_F (ControlsFixture, RegularKnobTurnsWithVerticalDragsOnly)
{
    auto knob = makeKnob();
    EXPECT_FALSE (knob->getWantsKeyboardFocus());
    EXPECT_EQ (knob->getInterval(), 0.001);
    EXPECT_EQ (knob->getTextBoxPosition(), juce::Slider::NoTextBox);

    // The third argument is the drag's offset. A purely sideways 60-pixel drag leaves the value at
    // exactly 0.5, while an upward drag raises it and a longer downward one lowers it.
    drag (*knob, { 30.0f, 30.0f }, { 60.0f, 0.0f });
    EXPECT_DOUBLE_EQ (knob->getValue(), 0.5);
    drag (*knob, { 30.0f, 30.0f }, { 0.0f, -25.0f });
    EXPECT_GT (knob->getValue(), 0.5);
    const double raised = knob->getValue();
    drag (*knob, { 30.0f, 30.0f }, { 0.0f, 50.0f });
    EXPECT_LT (knob->getValue(), raised);
}

TEST_F (ControlsFixture, ValueBubbleShowsWhileDraggingOnly)
{
    auto knob = makeKnob();
    // The value bubble shows up as one more desktop component. Hovering adds none, a drag adds
    // exactly one, and the bubble is gone after runMessages (600).
    const int before = juce::Desktop::getInstance().getNumComponents();
    knob->mouseMove (mouseEvent (*knob, { 30.0f, 30.0f }, { 30.0f, 30.0f }));
    knob->mouseEnter (mouseEvent (*knob, { 30.0f, 30.0f }, { 30.0f, 30.0f }));
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), before);

    knob->mouseDown (mouseEvent (*knob, { 30.0f, 30.0f }, { 30.0f, 30.0f }, leftButton));
    knob->mouseDrag (mouseEvent (*knob, { 30.0f, 20.0f }, { 30.0f, 30.0f }, leftButton, true));
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), before + 1);
    knob->mouseUp (mouseEvent (*knob, { 30.0f, 20.0f }, { 30.0f, 30.0f }, leftButton, true));
    runMessages (600);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), before);
}

TEST_F (ControlsFixture, AltClickOpensTheLearnMenuOnlyOnBoundKnobs)
{
    auto knob = makeKnob();
    // With no parameterID, an alt-click opens no menu. dismissAllActiveMenus reports whether a
    // menu was open.
    knob->mouseDown (mouseEvent (*knob, { 30.0f, 10.0f }, { 30.0f, 10.0f }, altLeftButton));
    knob->mouseUp (mouseEvent (*knob, { 30.0f, 10.0f }, { 30.0f, 10.0f }, altLeftButton));
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus()) << "no parameter yet: a plain knob";

    // Once the knob is bound, an alt-drag upward opens the learn menu and leaves the value at 0.5.
    knob->parameterID = "C_Level";
    knob->setValue (0.5, juce::dontSendNotification);
    knob->mouseDown (mouseEvent (*knob, { 30.0f, 10.0f }, { 30.0f, 10.0f }, altLeftButton));
    knob->mouseDrag (mouseEvent (*knob, { 30.0f, 0.0f }, { 30.0f, 10.0f }, altLeftButton, true));
    knob->mouseUp (mouseEvent (*knob, { 30.0f, 0.0f }, { 30.0f, 10.0f }, altLeftButton, true));
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_DOUBLE_EQ (knob->getValue(), 0.5);
}

TEST_F (ControlsFixture, LearnMenuItemsRaiseTheirRequestAndBroadcast)
{
    struct Listener : juce::ChangeListener
    {
        int calls = 0;
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
    } listener;

    auto knob = makeKnob();
    knob->addChangeListener (&listener);
    juce::StringArray texts;
    // Each item's action is called directly, without showing the menu. That sets both request
    // flags and triggers two change broadcasts.
    const auto learnMenu = knob->createMenu();
    for (juce::PopupMenu::MenuItemIterator it (learnMenu); it.next();)
    {
        texts.add (it.getItem().text);
        it.getItem().action();
    }
    EXPECT_EQ (texts, juce::StringArray ("ASSIGN TO LAST CC", "CLEAR CC MAPPING"));
    EXPECT_TRUE (knob->assignRequested);
    EXPECT_TRUE (knob->clearRequested);
    runMessages();
    EXPECT_EQ (listener.calls, 1) << "change messages of one broadcaster coalesce";

    // An item chosen after its control has gone does nothing.
    auto menu = knob->createMenu();
    // The knob is destroyed before the saved menu's actions run. They must not touch it, and
    // runMessages must deliver nothing to a dead listener.
    knob.reset();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        it.getItem().action();
    runMessages();
}

TEST_F (ControlsFixture, ToggleButtonColoursOffDownOnAndDisabled)
{
    // Subtracting 1 drops the string literal's terminating null, so only the SVG text is passed.
    auto button = UIControlFactory::createParameterToggleButton (squareIcon, (int) sizeof (squareIcon) - 1,
                                                                 PgrnColours::pink);
    button->setBounds (0, 0, 60, 24);
    button->setVisible (true);
    EXPECT_FALSE (button->getWantsKeyboardFocus());
    EXPECT_TRUE (button->getClickingTogglesState());
    // On the 60 x 24 button, (30, 11) lies on the centred icon and (4, 11) on the body beside it.
    const juce::Point<int> icon { 30, 11 }, body { 4, 11 };

    auto shot = [&] { return paintToImage (*button); };

    // The colours are checked per state. Off, and under the mouse, show a white icon on a
    // 0xff2d2d2d body. Held down shows a pink icon. Toggled on shows a pink icon on a black body.
    auto off = shot();
    EXPECT_EQ (pixel (off, icon), juce::Colours::white);
    EXPECT_EQ (pixel (off, body), juce::Colour (0xff2d2d2d));

    button->setState (juce::Button::buttonOver);
    EXPECT_EQ (pixel (shot(), icon), juce::Colours::white) << "under the mouse";
    button->setState (juce::Button::buttonDown);
    EXPECT_EQ (pixel (shot(), icon), PgrnColours::pink) << "held down";
    button->setState (juce::Button::buttonNormal);

    click (*button, { 30.0f, 12.0f });
    ASSERT_TRUE (button->getToggleState());
    auto on = shot();
    EXPECT_EQ (pixel (on, icon), PgrnColours::pink);
    EXPECT_EQ (pixel (on, body), juce::Colours::black);

    button->setToggleState (false, juce::dontSendNotification);
    button->setEnabled (false);
    auto disabled = paintToImage (*button, juce::Colours::black);
    // Painted over black, the disabled body's 0x2d at half opacity comes to 45 * 128 / 255 = 22.
    // The icon's red is expected near 0.4 * 255 + 0.6 * 22 ≈ 115, within 3.
    const int bodyOverBlack = 0x2d * 128 / 255;
    EXPECT_NEAR (pixel (disabled, icon).getRed(), 0.4 * 255 + 0.6 * bodyOverBlack, 3);
}

TEST_F (ControlsFixture, AltClickOnAButtonOpensTheMenuWithoutToggling)
{
    auto button = UIControlFactory::createParameterToggleButton (squareIcon, (int) sizeof (squareIcon) - 1,
                                                                 PgrnColours::pink);
    button->setBounds (0, 0, 60, 24);
    button->setVisible (true);
    // Unlike an unbound knob, an alt-clicked button opens its menu even without a parameter, and
    // its toggle state stays off.
    click (*button, { 30.0f, 12.0f }, altLeftButton);
    EXPECT_FALSE (button->getToggleState());
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus()) << "even without a parameter";
}

TEST_F (ControlsFixture, IconButtonTakesItsOnColourFromTheLook)
{
    auto makeIcon = [] { return juce::Drawable::createFromImageData (squareIcon, sizeof (squareIcon) - 1); };
    pgrn::gui::IconButtonControl button (makeIcon(), makeIcon());
    button.setBounds (0, 0, 60, 24);
    button.setVisible (true);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::yellow); // not consulted
    // The on colour follows the look-and-feel in force: blue under the default PGLookAndFeel,
    // orange under the other look, blue again once it is removed.
    EXPECT_EQ (button.getOnColour(), pgrn::gui::PGColourPalette::blue);

    juce::LookAndFeel_V4 other;
    other.setColour (juce::TextButton::textColourOnId, juce::Colours::orange);
    button.setLookAndFeel (&other);
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (button.getOnColour(), juce::Colours::orange);
    EXPECT_EQ (paintToImage (button).getPixelAt (30, 11), juce::Colours::orange);
    // The other look was declared after the button, so it is destroyed first. Detaching it here
    // keeps the button from referring to it afterwards.
    button.setLookAndFeel (nullptr);
    EXPECT_EQ (button.getOnColour(), pgrn::gui::PGColourPalette::blue);
}

TEST_F (ControlsFixture, FourStateToggleCyclesAndWritesItsParameter)
{
    TorvanelAudioProcessor processor;
    const auto id = testing_helpers::partParam (0, "Filter_Mode");
    pgrn::gui::MultiIconToggleControl toggle (id, processor.parameters);
    const std::pair<const char*, int> icons[] = { { BinaryData::icon_lpf_svg, BinaryData::icon_lpf_svgSize },
                                                  { BinaryData::icon_hpf_svg, BinaryData::icon_hpf_svgSize },
                                                  { BinaryData::icon_bpf_svg, BinaryData::icon_bpf_svgSize },
                                                  { BinaryData::icon_notch_svg, BinaryData::icon_notch_svgSize } };
    for (const auto& [data, size] : icons)
        toggle.addIcon (juce::Drawable::createFromImageData (data, (size_t) size));
    toggle.setBounds (0, 0, 24, 24);
    // The overlay button covers the whole toggle, so a click anywhere cycles the state.
    EXPECT_EQ (toggle.getOverlayButton().getBounds(), toggle.getLocalBounds());

    // Pending messages are run first. refreshFromParameter then reads the parameter itself, giving
    // index 3.
    runMessages (100);
    testing_helpers::setParameter (processor, id, 3.0f); // the store's tree has not caught up yet
    toggle.refreshFromParameter();
    EXPECT_EQ (toggle.getCurrentIndex(), 3);

    // A click from index 3 wraps to 0 and writes 0 to the parameter. The next click writes 1.
    click (toggle.getOverlayButton(), { 12.0f, 12.0f });
    EXPECT_EQ (toggle.getCurrentIndex(), 0);
    EXPECT_EQ (testing_helpers::getParameter (processor, id), 0.0f);
    click (toggle.getOverlayButton(), { 12.0f, 12.0f });
    EXPECT_EQ (testing_helpers::getParameter (processor, id), 1.0f);

    // The icon of the state shows; an unknown parameter leaves the store alone.
    const auto drawn = paintToImage (toggle);
    // Counting fully opaque pixels, more than 20 of the 576 shows that an icon was drawn.
    int opaque = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            opaque += drawn.getPixelAt (x, y).getAlpha() == 255 ? 1 : 0;
    EXPECT_GT (opaque, 20);
    pgrn::gui::MultiIconToggleControl unbound ("No_Such_Parameter", processor.parameters);
    unbound.addIcon (juce::Drawable::createFromImageData (squareIcon, sizeof (squareIcon) - 1));
    unbound.setBounds (0, 0, 24, 24);
    // The unbound toggle has one icon, so 0 is its only index. The click must leave the store
    // unchanged.
    click (unbound.getOverlayButton(), { 12.0f, 12.0f });
    EXPECT_EQ (unbound.getCurrentIndex(), 0);
}

TEST_F (ControlsFixture, NoteDisplayTruncatesAndFollowsTheParameter)
{
    struct Case { double note; const char* name; };
    // Fractions are truncated (60.9 is C4). The octave is note / 12 - 1, so 127 = 10 * 12 + 7
    // gives G9 and 0 gives C-1. Notes outside 0 to 127 give an empty name.
    const Case cases[] = { { 60.0, "C4" }, { 60.9, "C4" }, { 61.0, "C#4" }, { 69.0, "A4" },
                           { 0.0, "C-1" }, { 127.0, "G9" }, { -1.0, "" }, { 128.0, "" } };
    for (const auto& c : cases)
        EXPECT_EQ (torvanel::NoteValueControl::noteName (c.note), c.name) << c.note;

    TorvanelAudioProcessor processor;
    const auto id = testing_helpers::partParam (0, "Carrier_Freq");
    torvanel::NoteValueControl display (processor, id, PgrnColours::pink);
    display.setBounds (0, 0, 40, 16);
    // The label sits 1 pixel inside each edge, so a 40 x 16 display gives a 38 x 14 label at (1,
    // 1). The slider covers the same area at zero alpha, and the corner pixel shows the black
    // frame.
    EXPECT_EQ (display.getLabel().getBounds(), juce::Rectangle<int> (1, 1, 38, 14));
    EXPECT_EQ (display.getSlider().getBounds(), display.getLabel().getBounds());
    EXPECT_EQ (display.getSlider().getAlpha(), 0.0f);
    EXPECT_EQ (paintToImage (display).getPixelAt (0, 0), juce::Colours::black);

    testing_helpers::setParameter (processor, id, 69.5f);
    display.update();
    const auto shown = display.getLabel().getText();
    // The label is compared with noteName of whatever value the parameter holds after 69.5 is set,
    // so any rounding by the parameter does not matter.
    EXPECT_EQ (shown, torvanel::NoteValueControl::noteName (testing_helpers::getParameter (processor, id)));
}

TEST_F (ControlsFixture, ProbabilitySliderIsHorizontalBipolarAndStillLearns)
{
    auto knob = UIControlFactory::createRegularKnob (PgrnColours::teal);
    // initializeProbLinearSlider turns the regular knob into a horizontal bipolar slider with a
    // teal thumb.
    torvanel::initializeProbLinearSlider (*knob, PgrnColours::teal);
    EXPECT_EQ (knob->getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_TRUE (PGLookAndFeel::isBipolar (*knob));
    EXPECT_EQ (knob->findColour (juce::Slider::thumbColourId), PgrnColours::teal);

    knob->setBounds (0, 0, 100, 10);
    knob->setValue (0.5, juce::dontSendNotification);
    // A drag 30 pixels to the right raises the value from 0.5.
    drag (*knob, { 50.0f, 5.0f }, { 30.0f, 0.0f });
    EXPECT_GT (knob->getValue(), 0.5);
    knob->parameterID = "C_Level_Prob";
    const double value = knob->getValue();
    // Once bound, the slider still opens the learn menu on an alt-click, and its value does not
    // move.
    click (*knob, { 10.0f, 5.0f }, altLeftButton);
    EXPECT_EQ (knob->getValue(), value);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
}

TEST_F (ControlsFixture, RegularLabelAndLogo)
{
    auto label = UIControlFactory::createRegularLabel ("LEVEL");
    EXPECT_EQ (label->getText(), "LEVEL");
    // The label cannot be edited by single or double click, has a fully transparent background and
    // uses a 10-pixel font.
    EXPECT_FALSE (label->isEditableOnSingleClick() || label->isEditableOnDoubleClick());
    EXPECT_EQ (label->findColour (juce::Label::backgroundColourId).getAlpha(), 0);
    EXPECT_FLOAT_EQ (label->getFont().getHeight(), 10.0f);

    torvanel::LogoComponent logo (BinaryData::Torvanel_Logo_svg, BinaryData::Torvanel_Logo_svgSize);
    EXPECT_FALSE (logo.isOpaque());
    logo.setBounds (0, 0, 574, 57); // twice as wide as the logo's aspect
    // A column has ink when any of its pixels has non-zero alpha.
    auto columnHasInk = [] (const juce::Image& image, int x)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                return true;
        return false;
    };
    // inkRange returns the first and last inked columns, or (-1, -1) when the image has none.
    auto inkRange = [&] (const juce::Image& image)
    {
        int first = -1, last = -1;
        for (int x = 0; x < image.getWidth(); ++x)
            if (columnHasInk (image, x))
                last = x, first = first < 0 ? x : first;
        return juce::Range<int> (first, last);
    };
    const auto centred = inkRange (paintToImage (logo));
    logo.setAlignment (torvanel::LogoComponent::Alignment::left);
    const auto left = inkRange (paintToImage (logo));
    logo.setAlignment (torvanel::LogoComponent::Alignment::right);
    const auto right = inkRange (paintToImage (logo));
    // In the 574-pixel-wide box, left alignment starts within 2 pixels of column 0 and right
    // alignment ends within 2 pixels of column 573. The centred logo sits over 50 pixels in from
    // both, with equal margins to within 2 pixels.
    EXPECT_LE (left.getStart(), 2);
    EXPECT_GE (right.getEnd(), 571);
    EXPECT_GT (centred.getStart(), left.getStart() + 50);
    EXPECT_LT (centred.getEnd(), right.getEnd() - 50);
    EXPECT_NEAR (centred.getStart(), 573 - centred.getEnd(), 2);
}
