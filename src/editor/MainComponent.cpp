/*
 * Builds, lays out and paints the editor's main panel, and holds the helpers its other source
 * files call. The constructor runs the builders in a fixed order, opens the part tab saved in the
 * processor and starts the refresh timer last. The destructor stops the timer and writes the
 * selected part back, so a new panel reopens on it. `resized` places every child at fixed
 * positions from `TorvanelPanelLayout`, with a few pixel offsets. `paint` draws the background
 * bands, each mixer strip and the lines over the button groups.
 */
#include "editor/MainComponent.h"

#include "BinaryData.h"
#include "pgrn/parameters/ParameterWriter.h"
#include "engine/PluginProcessor.h"
#include "gui/PgrnColours.h"
#include "gui/SynthEngineComponent.h"
#include "gui/UIControlFactory.h"
#include "pgrn/gui/PGColourPalette.h"

// The panel's construction, layout and painting, and the helpers every section shares. The
// sections live beside it: MainComponentFunctionRow.cpp (the buttons and their dispatch),
// MainComponentKits.cpp (kit browsing and the configuration menu), MainComponentClipboard.cpp
// (copy/paste and clone) and MainComponentRefresh.cpp (the timer and the mixer band it repaints).
namespace torvanel
{
namespace
{
// One base colour per part, read by part index in `buildPartPages`.
const juce::uint32 partBaseColours[] = { 0xffe08970, 0xffe0c170, 0xffc7e070, 0xff8fe070, 0xff70e089, 0xff70e0c1,
                                         0xffe070d9, 0xffe070a1, 0xffe07770, 0xffe0af70, 0xffd9e070, 0xffa1e070 };

// Centres a `w` by `h` box in `cell`, using the same rule as the sound editor's layout.
juce::Rectangle<int> centredIn (juce::Rectangle<int> cell, int w, int h)
{
    return SynthEngineComponentLayout::centred (cell, w, h);
}

// Returns a regular label with white text at the given font height; the caller owns it.
std::unique_ptr<juce::Label> whiteCaption (const juce::String& text, float fontHeight)
{
    auto label = UIControlFactory::createRegularLabel (text);
    label->setColour (juce::Label::textColourId, juce::Colours::white);
    label->setFont (juce::Font (fontHeight));
    return label;
}
} // namespace

// `currentPart` is clamped from the processor's saved value, so a stored -1 becomes 0 and an index
// past the last part becomes the last part.
MainComponent::MainComponent (TorvanelAudioProcessor& p)
    : processor (p),
      midiMapManager (p.ccMapper),
      currentPart (juce::jlimit (0, numParts - 1, p.selectedPart)),
      controlMapper (p.parameters),
      productLogo (BinaryData::Torvanel_Logo_svg, BinaryData::Torvanel_Logo_svgSize),
      makerWordmark (BinaryData::PG_Typo_Light_svg, BinaryData::PG_Typo_Light_svgSize)
{
    // The order matters: `addActionButtons` dereferences the captions and kit buttons these
    // builders create, and `buildPartPages` must create the tabs and mixer strips before a tab is
    // selected or `resized` runs.
    buildActionButtons();
    buildGroupCaptions();
    buildOutputControls();
    buildKitBrowser();
    buildPartPages();

    partTabs.setTabBarDepth (layout.tabBarDepth);
    partTabs.setOutline (0); // the pages fill the whole sound editor area
    addAndMakeVisible (partTabs);
    // Passing true sends the tab-change notification, so the chosen page is shown at once.
    partTabs.setCurrentTabIndex (currentPart, true);

    // The text follows the processor's routing flag from the first frame, instead of the "MAIN"
    // set in `buildActionButtons`; the timer keeps it in step afterwards.
    globalButtons.routing.setButtonText (processor.multiOutEnabled ? "MULTI" : "MAIN");
    addActionButtons();

    for (auto* logo : { &productLogo, &makerWordmark })
    {
        addAndMakeVisible (*logo);
        // Sent to the back so the buttons and strips in the footer draw over the logos.
        logo->toBack();
        logo->setAlpha (0.8f);
    }
    productLogo.setAlignment (LogoComponent::Alignment::left);
    makerWordmark.setAlignment (LogoComponent::Alignment::right);

    // The per-part ID lists must be filled before anything uses them, including clone and the
    // timer's refresh.
    initPartParamUIDs();
    // Started last, so the first tick sees a fully built panel.
    startTimer (timerIntervalMs);
}

MainComponent::~MainComponent()
{
    // Stopped first, so no tick runs while members are being torn down.
    stopTimer();
    // Saved back so the next panel's constructor reopens this part.
    processor.selectedPart = currentPart;
    // Each strip's focus button is detached from its look-and-feel before the members holding them
    // are destroyed.
    for (auto& s : mixerStrips)
        s->focus.setLookAndFeel (nullptr);
}

void MainComponent::buildActionButtons()
{
    // Holds references, so one table sets the text and tooltip of each button in place.
    struct ButtonText { juce::TextButton& button; const char* text; const char* tooltip; };
    const ButtonText buttons[] = { { globalButtons.trig, "TRIG", "Randomize All Trigger Probabilities" },
                                   { globalButtons.param, "PARAM", "Randomize Parameters For All Sounds" },
                                   { globalButtons.sound, "SOUND", "Randomize Preset For All Sounds" },
                                   { globalButtons.copy, "COPY", "Copy Sound" },
                                   { globalButtons.paste, "PASTE", "Paste Sound" },
                                   { globalButtons.mute, "MUTE", "Clear All Mutes" },
                                   { globalButtons.solo, "SOLO", "Clear All Solos" },
                                   { globalButtons.routing, "MAIN", "Multi Out" } };
    for (const auto& b : buttons)
    {
        b.button.setButtonText (b.text);
        b.button.setTooltip (b.tooltip);
    }
}

void MainComponent::buildGroupCaptions()
{
    auto& l = globalLabels;
    l.random = UIControlFactory::createRegularLabel ("RANDOM");
    l.part = UIControlFactory::createRegularLabel ("PART");
    l.clear = UIControlFactory::createRegularLabel ("CLEAR");
    l.routing = UIControlFactory::createRegularLabel ("ROUTING");
    // All four group captions share the dark grey background and the group font height.
    for (auto* caption : { l.random.get(), l.part.get(), l.clear.get(), l.routing.get() })
    {
        caption->setColour (juce::Label::backgroundColourId, pgrn::gui::PGColourPalette::darkGrey);
        caption->setFont (juce::Font (l.fontHeight));
    }
}

void MainComponent::buildOutputControls()
{
    outputCaption = whiteCaption ("OUT AMP", globalLabels.fontHeight);
    outputSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    outputSlider.setColour (juce::Slider::thumbColourId, juce::Colours::white);
    outputSlider.setTextValueSuffix (" dB");
    polyphonyCaption = whiteCaption ("POLY", globalLabels.fontHeight);
    // Item IDs start at 1 because a JUCE `ComboBox` uses 0 to mean no selection.
    polyphonyBox.addItem ("MONO", 1);
    polyphonyBox.addItem ("MED", 2);
    polyphonyBox.addItem ("HIGH", 3);
}

void MainComponent::buildKitBrowser()
{
    auto& kit = presetControls;
    kit.previousKit = UIControlFactory::createIconButton (BinaryData::left_icon_svg, BinaryData::left_icon_svgSize);
    kit.nextKit = UIControlFactory::createIconButton (BinaryData::right_icon_svg, BinaryData::right_icon_svgSize);
    kit.previousKit->setTooltip ("Previous Kit");
    kit.nextKit->setTooltip ("Next Kit");
    // The kit name is a text button; clicking it opens the kit menu.
    kit.kitName.setTooltip ("Kit Menu");
}

void MainComponent::buildPartPages()
{
    for (int i = 0; i < numParts; ++i)
    {
        // Each part's colour is its base colour at 0.8 of its saturation; strips and pages both
        // use it.
        partColours[(size_t) i] = juce::Colour (partBaseColours[i]).withMultipliedSaturation (0.8f);
        // The page is created with `new` and handed to the tab at the next line.
        auto* page = new SynthEngineComponent (processor, i, partColours[(size_t) i], midiMapManager, transparentLook.get());
        // The tab takes ownership of the page (the last argument is true). With the octave left
        // out, the tab names are note names only: part 0 is "C" and part 1 is "C#".
        partTabs.addTab (juce::MidiMessage::getMidiNoteName (i, true, false, 4), juce::Colours::black, page, true);
        partTabs.setTabBackgroundColour (i, PgrnColours::dark_grey.withMultipliedBrightness (0.7f));
        // Each strip keeps a reference to this panel, which it reaches through the friend
        // declaration.
        mixerStrips[(size_t) i] = std::make_unique<MixerChannelControls> (*this, i);
    }
}

void MainComponent::addActionButtons()
{
    auto& b = globalButtons;
    for (auto* button : { &b.routing, &b.trig, &b.param, &b.sound, &b.copy, &b.paste, &b.mute, &b.solo })
    {
        addAndMakeVisible (*button);
        // All of these buttons report to `buttonClicked`, which tells them apart by address.
        button->addListener (this);
    }
    auto& l = globalLabels;
    for (auto* caption : { l.random.get(), l.part.get(), l.clear.get(), l.routing.get(), outputCaption.get() })
        addAndMakeVisible (*caption);
    addAndMakeVisible (outputSlider);
    // The slider and the polyphony box are bound to their parameters by ID through
    // `controlMapper`, which keeps them in step with the parameter store.
    controlMapper.attachSliderToParameter (&outputSlider, "Output_Amplitude");
    addAndMakeVisible (*polyphonyCaption);
    addAndMakeVisible (polyphonyBox);
    controlMapper.attachMenuToParameter (&polyphonyBox, "polyphony");

    auto& kit = presetControls;
    // The casts give the initializer list a single element type, because the kit name is a
    // `TextButton` and the arrows are icon buttons.
    for (juce::Button* button : { (juce::Button*) kit.previousKit.get(), (juce::Button*) &kit.kitName,
                                  (juce::Button*) kit.nextKit.get() })
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }
    // The menu button is created here rather than in `buildKitBrowser`; it must exist before the
    // first `resized`, which dereferences it.
    kit.menu = UIControlFactory::createIconButton (BinaryData::menu_icon_svg, BinaryData::menu_icon_svgSize);
    addAndMakeVisible (*kit.menu);
    kit.menu->addListener (this);
}


SynthEngineComponent* MainComponent::soundEditor (int partIndex) const
{
    // Returns null when the index has no tab or its content is not a sound editor.
    return dynamic_cast<SynthEngineComponent*> (partTabs.getTabContentComponent (partIndex));
}

void MainComponent::resized()
{
    // Every bound comes from the fixed layout values, not from the component's current size.
    partTabs.setBounds (layout.soundEditorArea);
    for (int i = 0; i < numParts; ++i)
        mixerStrips[(size_t) i]->positionControls (layout.strip (i));

    const int w = layout.actionButtonWidth, h = layout.actionButtonHeight;
    auto& b = globalButtons;
    // The routing button sits 40 units left of its cell; its caption is moved by the same amount
    // below, so the two stay aligned.
    b.routing.setBounds (centredIn (layout.buttonCells[7], w, h).translated (-40, 0));
    // The seven function buttons fill cells 0 to 6 in this order.
    juce::TextButton* row[] = { &b.trig, &b.param, &b.sound, &b.copy, &b.paste, &b.mute, &b.solo };
    for (int i = 0; i < 7; ++i)
        row[i]->setBounds (centredIn (layout.buttonCells[i], w, h));

    auto& l = globalLabels;
    juce::Label* captions[] = { l.random.get(), l.part.get(), l.clear.get(), l.routing.get() };
    for (int i = 0; i < 4; ++i)
        captions[i]->setBounds (layout.groupCaptions[i]);
    l.routing->setBounds (l.routing->getBounds().translated (-40, 0));

    const auto routing = b.routing.getBounds();
    // The polyphony box sits 66 units right of the routing button and is 8 units wider. For
    // example, a routing button at x = 600 with width 50 gives a box at x = 666 with width 58.
    polyphonyBox.setBounds (routing.getX() + 66, routing.getY(), routing.getWidth() + 8, routing.getHeight());
    // The POLY caption sits 70 units right of the moved ROUTING caption.
    polyphonyCaption->setBounds (l.routing->getBounds().translated (70, 0));
    outputCaption->setBounds (layout.outputCaptionArea.translated (0, 2));
    outputSlider.setBounds (centredIn (layout.outputSliderArea, 80, 16));

    auto& kit = presetControls;
    kit.previousKit->setBounds (layout.previousKit);
    kit.kitName.setBounds (layout.kitName);
    kit.nextKit->setBounds (layout.nextKit);
    const auto next = kit.nextKit->getBounds();
    const int icon = layout.iconSize;
    // The menu icon's x is the next button's x, plus one icon, half its width and the leftover
    // margin; its y is centred on that button. For example, next at x = 700 with width 20 and icon
    // 16 gives 700 + 16 + 10 + 2 = 728.
    kit.menu->setBounds (next.getX() + icon + next.getWidth() / 2 + (next.getWidth() - icon) / 2,
                         next.getY() + (next.getHeight() - icon) / 2, icon, icon);

    const auto footer = layout.footer;
    // `jmax` keeps the logo sizes from going negative when the footer is smaller than the inset.
    productLogo.setBounds (footer.getX() + 56, footer.getY() + 17, juce::jmax (0, footer.getWidth() - 40),
                           juce::jmax (0, footer.getHeight() - 40));
    makerWordmark.setBounds (footer.getX() - 20, footer.getY() + 18, juce::jmax (0, footer.getWidth() - 36),
                             juce::jmax (0, footer.getHeight() - 36));
}

void MainComponent::paint (juce::Graphics& g)
{
    // Black first, then dark grey over the mixer band (full width), the gap below it down to the
    // footer, and the footer itself.
    g.fillAll (juce::Colours::black);
    g.setColour (pgrn::gui::PGColourPalette::darkGrey);
    const auto band = layout.mixerBand;
    g.fillRect (0, band.getY(), getWidth(), band.getHeight());
    g.fillRect (0, band.getBottom(), layout.width, layout.footer.getY() - band.getBottom());
    g.fillRect (layout.footer);

    // The strips are painted by the panel, not by child components; `drawMixerChannelPanel` draws
    // each one.
    for (int i = 0; i < numParts; ++i)
        drawMixerChannelPanel (g, layout.strip (i), i);

    auto& b = globalButtons;
    // The lines run through the middle of the first caption row, one unit higher.
    const int lineY = layout.groupCaptions[0].getY() + layout.captionHeight / 2 - 1;
    g.setColour (juce::Colours::white);
    // Each pair spans one button group: RANDOM (trig to sound), PART (copy to paste) and CLEAR
    // (mute to solo).
    const std::pair<juce::TextButton*, juce::TextButton*> groups[] = { { &b.trig, &b.sound },
                                                                       { &b.copy, &b.paste },
                                                                       { &b.mute, &b.solo } };
    for (const auto& [first, last] : groups)
    {
        const int left = first->getX(), right = last->getRight();
        // `jmin` and `jmax` give a zero-width line rather than a negative one if the buttons are
        // out of order.
        g.fillRect (juce::jmin (left, right), lineY, juce::jmax (0, right - left), 1);
    }

    g.setColour (juce::Colours::black);
    // A 2-unit black rule below the left function row, `separatorOffset` down, across the footer's
    // width.
    g.fillRect (layout.footer.getX(), layout.functionRowLeft.getBottom() + layout.separatorOffset,
                layout.footer.getWidth(), 2);
}

void MainComponent::withSoundEditor (int partIndex, const std::function<void (SynthEngineComponent&)>& action)
{
    // A part without a sound editor page is skipped silently.
    if (auto* page = soundEditor (partIndex))
        action (*page);
}

// ---- writing parameters on the user's behalf

void MainComponent::setParameterWithHostNotification (const juce::String& parameterID, float value, bool skipGesture,
                                                      juce::AudioProcessorValueTreeState& store)
{
    // An unknown ID writes nothing. The value is normalised, and callers pass the host-is-Live
    // flag as `skipGesture`, so `writeNormalisedValue` receives true as its last argument except
    // under that host.
    if (auto* parameter = store.getParameter (parameterID))
        pgrn::writeNormalisedValue (*parameter, value, ! skipGesture);
}
} // namespace torvanel
