/*
 * Builds one part's strip of mixer controls and lays it out inside a strip rectangle. Every
 * control becomes a child of the main panel, not of this object, which only owns them. The
 * constructor's order matters: the controls and labels must exist before they are attached, wired
 * and added, and addPadAndLabels copies the note name into the name label. positionControls both
 * places the controls and restacks them, so the invisible pad stays above the labels but below the
 * knobs and buttons. The pad's tooltip reads the name label that createLabels hands to it.
 */
#include "editor/MixerChannelControls.h"

#include "BinaryData.h"
#include "editor/MainComponent.h"
#include "engine/PluginProcessor.h"
#include "gui/PgrnColours.h"
#include "gui/SynthEngineComponent.h"
#include "gui/UIControlFactory.h"
#include "pgrn/gui/PGLookAndFeel.h"

namespace torvanel
{
namespace
{
// Clamps a size to zero, so a strip shorter than a margin gives empty bounds rather than a
// negative size.
int max0 (int n) { return juce::jmax (0, n); }

constexpr float noteNameFontHeight = 11.0f;
constexpr int noteNameWidth = 22, noteNameHeight = 12;

// Caption over a knob: its bounds end just above the knob, and bottom justification puts the text
// right against it.
std::unique_ptr<juce::Label> strapline (const juce::String& text)
{
    auto label = UIControlFactory::createRegularLabel (text);
    label->setJustificationType (juce::Justification::centredBottom);
    label->setBufferedToImage (true);
    return label;
}
} // namespace

MixerChannelControls::MixerChannelControls (MainComponent& panel, int part)
{
    // `part` indexes the panel's colour table after a size_t cast, so it must be within that
    // table's range.
    const auto colour = panel.partColours[(size_t) part];
    createButtonsAndKnobs (colour);
    createLabels (colour, part);
    attachToParameters (panel, part);
    addSoundStepping (panel, part);
    addPadAndLabels (panel);
}

void MixerChannelControls::createButtonsAndKnobs (juce::Colour colour)
{
    level = UIControlFactory::createRegularKnob (PgrnColours::light_grey);
    level->setColour (juce::Slider::rotarySliderFillColourId, colour);
    level->setTextValueSuffix (" dB");
    level->setTooltip ("Sound Amplitude");
    pan = UIControlFactory::createRegularKnob (PgrnColours::light_grey);
    pan->setColour (juce::Slider::rotarySliderFillColourId, colour);
    pan->setTextValueSuffix (" %");
    pan->setTooltip ("Sound Panning");
    solo = UIControlFactory::createParameterToggleButton (BinaryData::Solo_svg, BinaryData::Solo_svgSize, colour);
    solo->setTooltip ("Solo");
    mute = UIControlFactory::createParameterToggleButton (BinaryData::Mute_svg, BinaryData::Mute_svgSize, colour);
    mute->setTooltip ("Mute");
    previousSound = UIControlFactory::createIconButton (BinaryData::left_icon_svg, BinaryData::left_icon_svgSize, colour);
    previousSound->setTooltip ("Previous Sound Preset");
    nextSound = UIControlFactory::createIconButton (BinaryData::right_icon_svg, BinaryData::right_icon_svgSize, colour);
    nextSound->setTooltip ("Next Sound Preset");
    randomSound = UIControlFactory::createIconButton (BinaryData::random_icon_svg, BinaryData::random_icon_svgSize,
                                                      colour);
    randomSound->setTooltip ("Randomize Sound Preset");
    // At alpha 0 the pad draws nothing, but it still takes clicks and gives hover help.
    focus.setAlpha (0.0f);
    focus.setTooltip ("Focus Sound");
}

void MixerChannelControls::createLabels (juce::Colour colour, int part)
{
    ampCaption = strapline ("AMP");
    panCaption = strapline ("PAN");
    nameLabel = std::make_unique<SoundNameLabel>();
    UIControlFactory::styleRegularLabel (*nameLabel, {});
    nameLabel->setJustificationType (juce::Justification::centred);
    nameLabel->setFont (juce::Font (12.0f));
    nameLabel->setColour (juce::Label::textColourId, colour.withMultipliedBrightness (0.8f));
    nameLabel->setBufferedToImage (true);
    // Centred on the strip, clear of its one-unit ring.
    nameLabel->setBorderSize ({ 1, 4, 1, 2 });
    // The pad keeps only a pointer to the label, which this object owns.
    focus.setSoundNameLabel (*nameLabel);
    // The part number is used as a MIDI note number, with sharps and no octave, so part 0 gives
    // "C", part 1 "C#" and part 11 "B".
    noteName = UIControlFactory::createRegularLabel (juce::MidiMessage::getMidiNoteName (part, true, false, 4));
    noteName->setJustificationType (juce::Justification::centredLeft);
    noteName->setBorderSize ({});
    noteName->setFont (juce::Font (noteNameFontHeight));
    noteName->setColour (juce::Label::textColourId, colour);
    noteName->setBufferedToImage (true);
}

// Level and pan, solo and mute: each drives its part's parameter and can be MIDI-learned.
void MixerChannelControls::attachToParameters (MainComponent& panel, int part)
{
    // Both knobs go through Slider pointers; the cast back to PgrnKnob below holds because level
    // and pan are created as PgrnKnobs.
    const std::pair<juce::Slider*, const char*> knobs[] = { { level.get(), "Level" }, { pan.get(), "Pan" } };
    for (const auto& [knob, baseName] : knobs)
    {
        // The id is built from the part and the base name, so each strip attaches to its own
        // part's parameters.
        const auto id = partParameterId (part, baseName);
        panel.addAndMakeVisible (*knob);
        panel.controlMapper.attachSliderToParameter (knob, id);
        panel.midiMapManager.registerTarget (*static_cast<PgrnKnob*> (knob), id);
    }
    // Flags the pan knob as bipolar for PGLookAndFeel, which reads the property when it draws the
    // knob.
    pgrn::gui::PGLookAndFeel::setBipolarProperty (*pan, true);
    const std::pair<PgrnButton*, const char*> switches[] = { { solo.get(), "Solo" }, { mute.get(), "Mute" } };
    for (const auto& [button, baseName] : switches)
    {
        const auto id = partParameterId (part, baseName);
        panel.addAndMakeVisible (*button);
        panel.controlMapper.attachButtonToParameter (button, id);
        panel.midiMapManager.registerTarget (*button, id);
    }
}

void MixerChannelControls::addSoundStepping (MainComponent& panel, int part)
{
    panel.addAndMakeVisible (*previousSound);
    panel.addAndMakeVisible (*nextSound);
    panel.addAndMakeVisible (*randomSound);
    // Makes a click handler that runs one of SynthEngineComponent's preset actions on this part's
    // sound editor through the panel. It captures the panel by reference, so the panel must
    // outlive these buttons.
    const auto onPage = [&panel, part] (void (SynthEngineComponent::*action)())
    {
        return [&panel, part, action] { panel.withSoundEditor (part, [action] (SynthEngineComponent& page) { (page.*action)(); }); };
    };
    previousSound->onClick = onPage (&SynthEngineComponent::previousPresetAction);
    nextSound->onClick = onPage (&SynthEngineComponent::nextPresetAction);
    randomSound->onClick = onPage (&SynthEngineComponent::randomPresetAction);
}

void MixerChannelControls::addPadAndLabels (MainComponent& panel)
{
    panel.addAndMakeVisible (focus);
    // The panel listens to the pad, which is how a click on the strip selects the part.
    focus.addListener (&panel);
    focus.setLookAndFeel (&panel.transparentLook.get());

    panel.addAndMakeVisible (*ampCaption);
    panel.addAndMakeVisible (*panCaption);
    panel.addAndMakeVisible (*nameLabel);
    panel.addAndMakeVisible (*noteName);
    // Until other text is set, the name label shows the note name, for example "C#" for part 1.
    nameLabel->setText (noteName->getText(), juce::dontSendNotification);
}

void MixerChannelControls::positionControls (juce::Rectangle<int> strip)
{
    // Sending the labels to the back puts them behind the pad, so clicks over the name reach the
    // pad. Bringing the controls to the front without taking keyboard focus keeps them clickable
    // above it.
    ampCaption->toBack();
    panCaption->toBack();
    nameLabel->toBack();
    noteName->toBack();
    for (juce::Component* c : { (juce::Component*) level.get(), (juce::Component*) pan.get(),
                                (juce::Component*) solo.get(), (juce::Component*) mute.get(),
                                (juce::Component*) previousSound.get(), (juce::Component*) nextSound.get(),
                                (juce::Component*) randomSound.get() })
        c->toFront (false);

    const int x = strip.getX(), y = strip.getY(), w = strip.getWidth(), h = strip.getHeight();
    // Left edge of a 30-wide knob centred in the strip: with w = 71 it is x + 20.
    const int k = x + (w - 30) / 2;
    // Ten units are kept back. Two fifths of the rest go to the two button rows (t) and the
    // remainder to the knobs. With h = 180: a = 170, t = 68, rest = 102, and m = y + 51.
    const int a = max0 (h - 10);
    const int t = juce::jmin (a, (a / 5) * 2);
    const int rest = a - t;
    const int m = y + rest / 2;

    level->setBounds (k, m - 30, 30, 30);
    // The caption starts 6 units above the strip and ends at the knob's top. With the knob at y +
    // 21 it spans y - 6 to y + 15.
    ampCaption->setBounds (x, juce::jmin (y, level->getY()) - 6, w, max0 (level->getY() - y));
    const int b = y + rest;
    pan->setBounds (k, b - 30, 30, 30);
    // Same rule for the pan caption, measured from the middle line m down to the pan knob's top.
    panCaption->setBounds (x, juce::jmin (m, pan->getY()) - 6, w, max0 (pan->getY() - m));

    const int half = w / 2, s = t / 2;
    // s is half of t, giving the mute/solo row. With t = 68: s = 34 and row = b + 4. Each 18-unit
    // button is centred in its half of the strip.
    const int row = b + (s - 18) / 2 - 4;
    mute->setBounds (x + (half - 18) / 2, row, 18, 18);
    solo->setBounds (x + half + (w - half - 18) / 2, row, 18, 18);

    const int third = w / 3;
    // The stepping row sits in the second half of t. With s = 34 and t = 68, row2 = b + 32, which
    // is y + 134 for the example above and clear of the name label at y + 152.
    const int row2 = b + s + (t - s - 14) / 2 - 12;
    // The previous button takes a third of the width, and the other two thirds are halved for
    // random and next. With w = 71: third = 23, d = 48, e = 24, so the icons land at x + 4, x + 28
    // and x + 52.
    const int d = w - third, e = d / 2;
    previousSound->setBounds (x + (third - 14) / 2, row2, 14, 14);
    randomSound->setBounds (x + third + (e - 14) / 2, row2, 14, 14);
    nextSound->setBounds (x + third + e + (d - e - 14) / 2, row2, 14, 14);

    focus.setBounds (strip);
    // The name label sits 28 units above the strip's bottom and is 16 units high.
    nameLabel->setBounds (x, y + h - 28, max0 (w - 2), 16);
    // The note name is capped at 22 units wide, or at the strip width less 4 on a narrow strip.
    noteName->setBounds (x + 4, y + 3, juce::jmin (noteNameWidth, max0 (w - 4)), noteNameHeight);
}

juce::String PartPad::getTooltip()
{
    // The pad's position is added to the mouse point, putting it in the panel's coordinates, where
    // the label's bounds also lie, since both are the panel's children.
    const auto mouse = getMouseXYRelative() + getPosition();
    if (soundName != nullptr && soundName->getText().isNotEmpty() && soundName->getBounds().contains (mouse))
        return soundName->getText();
    // Anywhere else on the pad, or with an empty name, the pad's own tooltip ("Focus Sound") is
    // used.
    return juce::TextButton::getTooltip();
}
} // namespace torvanel
