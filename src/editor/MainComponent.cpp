#include "editor/MainComponent.h"

#include "BinaryData.h"
#include "engine/PluginProcessor.h"
#include "gui/PgrnColours.h"
#include "gui/PresetBrowsing.h"
#include "gui/SynthEngineComponent.h"
#include "gui/UIControlFactory.h"
#include "pgrn/gui/PGColourPalette.h"
#include "presets/ParametersRandomizer.h"
#include "presets/PresetsManager.h"

namespace torvanel
{
namespace
{
const juce::uint32 partBaseColours[] = { 0xffe08970, 0xffe0c170, 0xffc7e070, 0xff8fe070, 0xff70e089, 0xff70e0c1,
                                         0xffe070d9, 0xffe070a1, 0xffe07770, 0xffe0af70, 0xffd9e070, 0xffa1e070 };

// The identifiers of a part's 44 sound parameters in clipboard order; "+P" marks a companion.
const char* const partParameterOrder[] = {
    "Carrier_Freq", "Carrier_Freq+P", "Modulator_Freq", "Modulator_Freq+P", "FM_Depth", "FM_Depth+P",
    "Oscillator_Feedback", "oscillator_feedback_mode", "Oscillator_Feedback+P", "Tuned_Mode", "Carrier_Note",
    "Carrier_Note+P", "Carrier_Cents", "Modulator_Note", "Modulator_Note+P", "Modulator_Cents", "Cutoff", "Cutoff+P",
    "Resonance", "Resonance+P", "Filter_Mode", "Filter_Mod_Depth", "Filter_Mod_Depth+P", "Amp_Env_Attack",
    "Amp_Env_Attack+P", "Amp_Env_Release", "Amp_Env_Release+P", "Amp_Env_Attack_Curve", "Amp_Env_Attack_Curve+P",
    "Amp_Env_Release_Curve", "Amp_Env_Release_Curve+P", "Pitch_Env_Release", "Pitch_Env_Release+P",
    "Pitch_Env_Release_Curve", "Pitch_Env_Release_Curve+P", "Pitch_Env_Loop", "Pitch_Env_Depth", "Pitch_Env_Depth+P",
    "Level", "Pan", "Velocity_Tracking", "Velocity_Random_Amount", "Trigger_Probability", "Drive",
};
static_assert (std::size (partParameterOrder) == TorvanelAudioProcessor::partClipboardSize);

// The identifier of a part parameter named like the clipboard and list tables: a base name,
// with "+P" for its probability companion.
juce::String parameterIdOf (int part, const juce::String& entry)
{
    const bool companion = entry.endsWith ("+P");
    const auto id = TorvanelAudioProcessor::createParamUID (companion ? entry.dropLastCharacters (2) : entry, part, 1)
                        .getParamID();
    return companion ? id + "_Prob" : id;
}

juce::Rectangle<int> centredIn (juce::Rectangle<int> cell, int w, int h)
{
    return SynthEngineComponentLayout::centred (cell, w, h);
}

std::unique_ptr<juce::Label> whiteCaption (const juce::String& text, float fontHeight)
{
    auto label = UIControlFactory::createRegularLabel (text);
    label->setColour (juce::Label::textColourId, juce::Colours::white);
    label->setFont (juce::Font (fontHeight));
    return label;
}
} // namespace

MainComponent::MainComponent (TorvanelAudioProcessor& p)
    : processor (p),
      midiMapManager (p.ccMapper),
      currentPart (juce::jlimit (0, numParts - 1, p.selectedPart)),
      controlMapper (p.parameters),
      productLogo (BinaryData::Torvanel_Logo_svg, BinaryData::Torvanel_Logo_svgSize),
      makerWordmark (BinaryData::PG_Typo_Light_svg, BinaryData::PG_Typo_Light_svgSize)
{
    buildActionButtons();
    buildGroupCaptions();
    buildOutputControls();
    buildKitBrowser();
    buildPartPages();

    partTabs.setTabBarDepth (layout.tabBarDepth);
    partTabs.setOutline (0); // the pages fill the whole sound editor area
    addAndMakeVisible (partTabs);
    partTabs.setCurrentTabIndex (currentPart, true);

    globalButtons.routing.setButtonText (processor.multiOutEnabled ? "MULTI" : "MAIN");
    addActionButtons();

    for (auto* logo : { &productLogo, &makerWordmark })
    {
        addAndMakeVisible (*logo);
        logo->toBack();
        logo->setAlpha (0.8f);
    }
    productLogo.setAlignment (LogoComponent::Alignment::left);
    makerWordmark.setAlignment (LogoComponent::Alignment::right);

    initPartParamUIDs();
    startTimer (timerIntervalMs);
}

MainComponent::~MainComponent()
{
    stopTimer();
    processor.selectedPart = currentPart;
    for (auto& s : mixerStrips)
        s->focus.setLookAndFeel (nullptr);
}

void MainComponent::buildActionButtons()
{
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
    kit.kitName.setTooltip ("Kit Menu");
}

void MainComponent::buildPartPages()
{
    for (int i = 0; i < numParts; ++i)
    {
        partColours[(size_t) i] = juce::Colour (partBaseColours[i]).withMultipliedSaturation (0.8f);
        auto* page = new SynthEngineComponent (processor, i, partColours[(size_t) i], midiMapManager, transparentLook.get());
        partTabs.addTab (juce::MidiMessage::getMidiNoteName (i, true, false, 4), juce::Colours::black, page, true);
        partTabs.setTabBackgroundColour (i, PgrnColours::dark_grey.withMultipliedBrightness (0.7f));
        mixerStrips[(size_t) i] = std::make_unique<MixerChannelControls> (*this, i);
    }
}

void MainComponent::addActionButtons()
{
    auto& b = globalButtons;
    for (auto* button : { &b.routing, &b.trig, &b.param, &b.sound, &b.copy, &b.paste, &b.mute, &b.solo })
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }
    auto& l = globalLabels;
    for (auto* caption : { l.random.get(), l.part.get(), l.clear.get(), l.routing.get(), outputCaption.get() })
        addAndMakeVisible (*caption);
    addAndMakeVisible (outputSlider);
    controlMapper.attachSliderToParameter (&outputSlider, "Output_Amplitude");
    addAndMakeVisible (*polyphonyCaption);
    addAndMakeVisible (polyphonyBox);
    controlMapper.attachMenuToParameter (&polyphonyBox, "polyphony");

    auto& kit = presetControls;
    for (juce::Button* button : { (juce::Button*) kit.previousKit.get(), (juce::Button*) &kit.kitName,
                                  (juce::Button*) kit.nextKit.get() })
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }
    kit.menu = UIControlFactory::createIconButton (BinaryData::menu_icon_svg, BinaryData::menu_icon_svgSize);
    addAndMakeVisible (*kit.menu);
    kit.menu->addListener (this);
}

void MainComponent::initPartParamUIDs()
{
    for (int part = 0; part < numParts; ++part)
    {
        auto& ids = partParamUIDs[(size_t) part];
        ids.clearQuick();
        for (const char* entry : partParameterOrder)
            ids.add (parameterIdOf (part, entry));
    }
}

SynthEngineComponent* MainComponent::soundEditor (int partIndex) const
{
    return dynamic_cast<SynthEngineComponent*> (partTabs.getTabContentComponent (partIndex));
}

void MainComponent::resized()
{
    partTabs.setBounds (layout.soundEditorArea);
    for (int i = 0; i < numParts; ++i)
        mixerStrips[(size_t) i]->positionControls (layout.strip (i));

    const int w = layout.actionButtonWidth, h = layout.actionButtonHeight;
    auto& b = globalButtons;
    b.routing.setBounds (centredIn (layout.buttonCells[7], w, h).translated (-40, 0));
    juce::TextButton* row[] = { &b.trig, &b.param, &b.sound, &b.copy, &b.paste, &b.mute, &b.solo };
    for (int i = 0; i < 7; ++i)
        row[i]->setBounds (centredIn (layout.buttonCells[i], w, h));

    auto& l = globalLabels;
    juce::Label* captions[] = { l.random.get(), l.part.get(), l.clear.get(), l.routing.get() };
    for (int i = 0; i < 4; ++i)
        captions[i]->setBounds (layout.groupCaptions[i]);
    l.routing->setBounds (l.routing->getBounds().translated (-40, 0));

    const auto routing = b.routing.getBounds();
    polyphonyBox.setBounds (routing.getX() + 66, routing.getY(), routing.getWidth() + 8, routing.getHeight());
    polyphonyCaption->setBounds (l.routing->getBounds().translated (70, 0));
    outputCaption->setBounds (layout.outputCaptionArea.translated (0, 2));
    outputSlider.setBounds (centredIn (layout.outputSliderArea, 80, 16));

    auto& kit = presetControls;
    kit.previousKit->setBounds (layout.previousKit);
    kit.kitName.setBounds (layout.kitName);
    kit.nextKit->setBounds (layout.nextKit);
    const auto next = kit.nextKit->getBounds();
    const int icon = layout.iconSize;
    kit.menu->setBounds (next.getX() + icon + next.getWidth() / 2 + (next.getWidth() - icon) / 2,
                         next.getY() + (next.getHeight() - icon) / 2, icon, icon);

    const auto footer = layout.footer;
    productLogo.setBounds (footer.getX() + 56, footer.getY() + 17, juce::jmax (0, footer.getWidth() - 40),
                           juce::jmax (0, footer.getHeight() - 40));
    makerWordmark.setBounds (footer.getX() - 20, footer.getY() + 18, juce::jmax (0, footer.getWidth() - 36),
                             juce::jmax (0, footer.getHeight() - 36));
}

void MainComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.setColour (pgrn::gui::PGColourPalette::darkGrey);
    const auto band = layout.mixerBand;
    g.fillRect (0, band.getY(), getWidth(), band.getHeight());
    g.fillRect (0, band.getBottom(), layout.width, layout.footer.getY() - band.getBottom());
    g.fillRect (layout.footer);

    for (int i = 0; i < numParts; ++i)
        drawMixerChannelPanel (g, layout.strip (i), i);

    auto& b = globalButtons;
    const int lineY = layout.groupCaptions[0].getY() + layout.captionHeight / 2 - 1;
    g.setColour (juce::Colours::white);
    const std::pair<juce::TextButton*, juce::TextButton*> groups[] = { { &b.trig, &b.sound },
                                                                       { &b.copy, &b.paste },
                                                                       { &b.mute, &b.solo } };
    for (const auto& [first, last] : groups)
    {
        const int left = first->getX(), right = last->getRight();
        g.fillRect (juce::jmin (left, right), lineY, juce::jmax (0, right - left), 1);
    }

    g.setColour (juce::Colours::black);
    g.fillRect (layout.footer.getX(), layout.functionRowLeft.getBottom() + layout.separatorOffset,
                layout.footer.getWidth(), 2);
}

juce::uint8 MainComponent::levelLightAlpha (float level)
{
    const float v = juce::jlimit (0.0f, 1.0f, std::isfinite (level) ? level : 0.0f);
    const float a = std::sqrt (v) * 0.6f;
    if (a <= 0.0f)
        return 0;
    if (a >= 1.0f)
        return 255;
    return (juce::uint8) juce::roundToInt (a * 255.0f);
}

void MainComponent::drawMixerChannelPanel (juce::Graphics& g, juce::Rectangle<int> strip, int partIndex)
{
    const auto colour = partColours[(size_t) partIndex];
    const auto inset = [&strip] (int by)
    {
        return juce::Rectangle<int> (strip.getX() + by, strip.getY() + by, juce::jmax (0, strip.getWidth() - 2 * by),
                                     juce::jmax (0, strip.getHeight() - 2 * by));
    };
    g.setColour (juce::Colours::black);
    g.fillRect (strip);
    g.setColour (pgrn::gui::PGColourPalette::darkGrey);
    g.fillRect (inset (1));

    float brightness = 1.0f;
    if (partIndex == currentPart)
    {
        g.setColour (colour.withAlpha ((juce::uint8) 0x99));
        g.fillRect (inset (1));
        brightness = 1.5f;
    }
    g.setColour (pgrn::gui::PGColourPalette::darkGrey.withMultipliedBrightness (brightness));
    g.fillRect (inset (2));

    g.setColour (colour.withAlpha (levelLightAlpha (processor.partLevels[(size_t) partIndex].load())));
    g.fillRect (inset (2));

    g.setColour (colour);
    g.fillRect (strip.getX() + 2, strip.getBottom() - 12, juce::jmax (0, strip.getWidth() - 4), 10);
}

void MainComponent::timerCallback()
{
    processor.handlePendingProgramChange();

    const juce::String routing = processor.multiOutEnabled ? "MULTI" : "MAIN";
    if (globalButtons.routing.getButtonText() != routing)
        globalButtons.routing.setButtonText (routing);

    for (int i = 0; i < numParts; ++i)
    {
        if (auto* page = soundEditor (i))
            page->refresh();
        auto& label = *mixerStrips[(size_t) i]->nameLabel;
        const auto& name = processor.partSoundNames[i];
        if (label.getText() != name)
            label.setText (name, juce::dontSendNotification);
    }

    if (presetControls.kitName.getButtonText() != processor.currentKitName)
        presetControls.kitName.setButtonText (processor.currentKitName);

    repaint (layout.mixerBand.getIntersection (getLocalBounds()));
}

void MainComponent::setParameterWithHostNotification (const juce::String& parameterID, float value, bool skipGesture,
                                                      juce::AudioProcessorValueTreeState& store)
{
    auto* parameter = store.getParameter (parameterID);
    if (parameter == nullptr)
        return;
    if (! skipGesture)
        parameter->beginChangeGesture();
    parameter->setValue (value);
    parameter->sendValueChangedMessageToListeners (value);
    if (! skipGesture)
        parameter->endChangeGesture();
}

void MainComponent::clearAllParts (const char* baseName)
{
    for (int part = 0; part < numParts; ++part)
        setParameterWithHostNotification (partParameterId (part, baseName), 0.0f,
                                          processor.randomizer.hostIsAbletonLive, processor.parameters);
}

void MainComponent::selectPart (int partIndex)
{
    currentPart = partIndex;
    partTabs.setCurrentTabIndex (partIndex, true);
}

void MainComponent::buttonClicked (juce::Button* button)
{
    auto& b = globalButtons;
    auto& kit = presetControls;
    const int selected = partTabs.getCurrentTabIndex();
    if (button == &b.routing)
        processor.multiOutEnabled = ! processor.multiOutEnabled;
    else if (button == &b.trig)
        processor.randomizer.randomizeParameters (ParametersRandomizer::triggerProbabilityList);
    else if (button == &b.param)
        for (int list = 0; list < numParts; ++list)
            processor.randomizer.randomizeParameters (list);
    else if (button == &b.sound)
        randomizeAllPartPresets();
    else if (button == &b.copy)
        copyDataFromPart (selected);
    else if (button == &b.paste)
        pasteDataToPart (selected);
    else if (button == &b.mute)
        clearAllParts ("Mute");
    else if (button == &b.solo)
        clearAllParts ("Solo");
    else if (button == &kit.kitName)
        pickPresetAction();
    else if (button == kit.previousKit.get())
        previousPresetAction();
    else if (button == kit.nextKit.get())
        nextPresetAction();
    else if (button == kit.menu.get())
    {
        juce::PopupMenu menu;
        fillConfigMenu (menu);
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (kit.menu.get()).withMinimumWidth (60));
    }
    else
        for (int i = 0; i < numParts; ++i)
            if (button == &mixerStrips[(size_t) i]->focus)
                selectPart (i);
}

void MainComponent::withSoundEditor (int partIndex, const std::function<void (SynthEngineComponent&)>& action)
{
    if (auto* page = soundEditor (partIndex))
        action (*page);
}

// ---- kits

juce::StringArray MainComponent::createPresetNamesArray()
{
    juce::StringArray names;
    const juce::String pattern = "*." + PresetsManager::kitExtension;
    for (const auto& entry : juce::RangedDirectoryIterator (PresetsManager::presetsFolder(), false, pattern,
                                                            juce::File::findFiles))
        names.add (entry.getFile().getFileNameWithoutExtension());
    names.sortNatural();
    return names;
}

juce::PopupMenu MainComponent::createKitMenu()
{
    return PresetBrowsing::createMenu (processor.kitLibrary.getNames(), createPresetNamesArray(),
                                       processor.currentKitName, getLookAndFeel());
}

void MainComponent::pickPresetAction()
{
    const int firstUserId = processor.kitLibrary.getNames().size() + 1;
    createKitMenu().showMenuAsync (PresetBrowsing::menuOptions (presetControls.kitName),
                                   [panel = juce::Component::SafePointer<MainComponent> (this), firstUserId] (int result)
    {
        if (panel != nullptr)
            panel->handleKitMenuResult (result, firstUserId);
    });
}

// The user list is read again: the folder may have changed while the menu was open.
void MainComponent::handleKitMenuResult (int result, int firstUserId)
{
    if (const auto target = PresetBrowsing::targetOfMenuResult (result, firstUserId))
        loadKitTarget (createPresetNamesArray(), *target);
}

void MainComponent::loadKitTarget (const juce::StringArray& users, PresetBrowsing::Target target)
{
    if (target.factory)
        loadFactoryPreset (processor.kitLibrary.getElement (target.index));
    else
        loadUserPreset (users, target.index);
}

void MainComponent::previousPresetAction()
{
    const auto users = createPresetNamesArray();
    loadKitTarget (users, PresetBrowsing::previous (processor.kitLibrary.getNames(), users, processor.currentKitName));
}

void MainComponent::nextPresetAction()
{
    const auto users = createPresetNamesArray();
    loadKitTarget (users, PresetBrowsing::next (processor.kitLibrary.getNames(), users, processor.currentKitName));
}

void MainComponent::loadFactoryPreset (const juce::XmlElement* kit)
{
    const int index = kit != nullptr ? processor.kitLibrary.indexOf (kit->getStringAttribute ("Kit_Name")) : -1;
    if (index < 0)
        return;
    processor.loadFactoryKit (index);
    processor.refreshPartSoundNamesFromState();
}

void MainComponent::loadUserPreset (const juce::StringArray& names, int index)
{
    if (! juce::isPositiveAndBelow (index, names.size()))
        return;
    const auto file = juce::File (PresetsManager::presetsFolderPath() + "/" + names[index] + "."
                                  + PresetsManager::kitExtension);
    PresetsManager::loadPreset (file, processor.parameters);
    processor.refreshPartSoundNamesFromState();
    processor.currentKitName = names[index];
    processor.currentKitPath = file.getFullPathName();
    processor.parameters.state.setProperty ("Kit_Name", processor.currentKitName, nullptr);
}

void MainComponent::setCurrentKitFromFile (const juce::File& file)
{
    processor.currentKitName = file.getFileNameWithoutExtension();
    processor.currentKitPath = file.getFullPathName();
    processor.parameters.state.setProperty ("Kit_Name", processor.currentKitName, nullptr);
}

bool MainComponent::isInterestedInFileDrag (const juce::StringArray&) { return true; }

void MainComponent::filesDropped (const juce::StringArray& files, int, int)
{
    const juce::String path = files.isEmpty() ? juce::String() : files[0];
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return;
    const juce::File file (path);
    if (! file.existsAsFile() || ! file.hasFileExtension (PresetsManager::kitExtension))
        return;
    PresetsManager::loadPreset (file, processor.parameters);
    setCurrentKitFromFile (file);
}

// ---- configuration menu

juce::String MainComponent::versionLine()
{
    return (juce::String ("Torvanel") + " v " + TORVANEL_VERSION_STRING).toUpperCase();
}

void MainComponent::fillConfigMenu (juce::PopupMenu& menu)
{
    const bool live = processor.randomizer.hostIsAbletonLive;
    auto& store = processor.parameters;

    menu.addItem ("UNDO", [this] { processor.undoManager.undo(); });
    menu.addItem ("REDO", [this] { processor.undoManager.redo(); });

    juce::PopupMenu clear;
    clear.addItem ("CLEAR TRIGGER PROBABILITIES", [&store, live]
    {
        for (int part = 0; part < numParts; ++part)
            setParameterWithHostNotification (partParameterId (part, "Trigger_Probability"), 1.0f, live, store);
    });
    clear.addItem ("CLEAR RANDOM RANGES FOR SELECTED PART",
                   [this, &store, live] { resetRandomRangesForPart (currentPart, store, live); });
    clear.addItem ("CLEAR RANDOM RANGES FOR ALL PARTS", [&store, live]
    {
        for (int part = 0; part < numParts; ++part)
            resetRandomRangesForPart (part, store, live);
    });
    menu.addSubMenu ("CLEAR", clear);

    menu.addItem ("CLONE SELECTED SOUND TO ALL", [this] { cloneSelectedSoundToAll(); });
    menu.addItem ("INITIALIZE PARAMETERS", [this] { initializeParameters(); });
    menu.addItem ("SAVE CURRENT STATE AS DEFAULT", [this]
    {
        PresetsManager::savePreset (processor.parameters.copyState(), PresetsManager::getDefaultPresetFile());
    });
    menu.addItem (juce::CharPointer_UTF8 ("SAVE KIT AS\xe2\x80\xa6"), [this] { saveKitAsWithChooser(); });
    menu.addItem ("NEW RANDOM SEED", [this] { processor.randomizer.reseed(); });

    juce::PopupMenu midiMap;
    midiMap.addItem ("CLEAR", [this]
    {
        auto map = processor.ccMapper.getMapTree();
        for (int i = map.getNumChildren(); --i >= 0;)
            processor.ccMapper.clearMapping (map.getChild (i).getType().toString());
    });
    midiMap.addItem ("SAVE", [this] { midiMapManager.saveMap(); });
    midiMap.addItem ("LOAD", [this] { midiMapManager.loadMap(); });
    menu.addSubMenu ("MIDI MAP", midiMap);

    menu.addItem ("OPEN PRESETS DIRECTORY", [] { PresetsManager::presetsFolder().revealToUser(); });
    menu.addItem (-10, versionLine(), false, false);
}

void MainComponent::resetRandomRangesForPart (int partIndex, juce::AudioProcessorValueTreeState& store,
                                              bool skipGesture)
{
    static const char* const companions[] = { "Carrier_Freq", "Modulator_Freq", "FM_Depth", "Oscillator_Feedback",
                                              "Cutoff", "Resonance", "Filter_Mod_Depth", "Amp_Env_Attack",
                                              "Amp_Env_Release", "Amp_Env_Attack_Curve", "Amp_Env_Release_Curve",
                                              "Pitch_Env_Release", "Pitch_Env_Release_Curve", "Pitch_Env_Depth" };
    for (const char* baseName : companions)
        setParameterWithHostNotification (partParameterId (partIndex, baseName) + "_Prob", 0.5f, skipGesture, store);
}

void MainComponent::writeForUser (juce::RangedAudioParameter& parameter, float normalisedValue)
{
    const bool live = processor.randomizer.hostIsAbletonLive;
    if (! live)
        parameter.beginChangeGesture();
    parameter.setValue (normalisedValue);
    parameter.sendValueChangedMessageToListeners (normalisedValue);
    if (! live)
        parameter.endChangeGesture();
}

void MainComponent::cloneSelectedSoundToAll()
{
    const auto& source = partParamUIDs[(size_t) currentPart];
    for (int part = 0; part < numParts; ++part)
    {
        if (part == currentPart)
            continue;
        for (int j = 0; j < source.size(); ++j)
        {
            auto* from = processor.parameters.getParameter (source[j]);
            auto* to = processor.parameters.getParameter (partParamUIDs[(size_t) part][j]);
            if (from != nullptr && to != nullptr)
                writeForUser (*to, from->getValue());
        }
    }
}

void MainComponent::initializeParameters()
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            writeForUser (*ranged, ranged->getDefaultValue());
}

juce::Result MainComponent::saveKitAs (const juce::File& chosen)
{
    const auto file = PresetBrowsing::withPresetExtension (chosen, PresetsManager::kitExtension);
    auto state = processor.parameters.copyState();
    state.setProperty ("Kit_Name", file.getFileNameWithoutExtension(), nullptr);
    const auto result = PresetsManager::savePreset (state, file);
    if (result.wasOk())
        setCurrentKitFromFile (file);
    return result;
}

void MainComponent::saveKitAsWithChooser()
{
    const auto name = processor.currentKitName.isNotEmpty() ? processor.currentKitName : juce::String ("Kit");
    const auto suggested = PresetBrowsing::withPresetExtension (PresetsManager::presetsFolder().getChildFile (name),
                                                                PresetsManager::kitExtension);
    PresetBrowsing::launchSaveChooser (kitChooser, *this, "SAVE KIT AS", suggested, "*." + PresetsManager::kitExtension,
                                       [this] (const juce::File& file) { return saveKitAs (file); });
}

// ---- RANDOM and PART buttons

void MainComponent::randomizeAllPartPresets()
{
    for (int part = 0; part < numParts; ++part)
        withSoundEditor (part, [] (SynthEngineComponent& page) { page.randomPresetAction(); });
}

const juce::StringArray& MainComponent::clipboardBaseNames()
{
    static const juce::StringArray names {
        "Carrier_Freq", "Carrier_Freq+P", "Modulator_Freq", "Modulator_Freq+P", "FM_Depth", "FM_Depth+P",
        "Oscillator_Feedback", "Oscillator_Feedback+P", "oscillator_feedback_mode", "Tuned_Mode", "Carrier_Note",
        "Carrier_Note+P", "Carrier_Cents", "Modulator_Note", "Modulator_Note+P", "Modulator_Cents", "Cutoff",
        "Cutoff+P", "Resonance", "Resonance+P", "Filter_Mode", "Filter_Mod_Depth", "Filter_Mod_Depth+P",
        "Amp_Env_Attack", "Amp_Env_Attack+P", "Amp_Env_Release", "Amp_Env_Release+P", "Amp_Env_Attack_Curve",
        "Amp_Env_Attack_Curve+P", "Amp_Env_Release_Curve", "Amp_Env_Release_Curve+P", "Pitch_Env_Release",
        "Pitch_Env_Release+P", "Pitch_Env_Release_Curve", "Pitch_Env_Release_Curve+P", "Pitch_Env_Loop",
        "Pitch_Env_Depth", "Pitch_Env_Depth+P", "Level", "Pan", "Velocity_Tracking", "Trigger_Probability",
        "Velocity_Random_Amount", "Drive",
    };
    return names;
}

void MainComponent::copyDataFromPart (int partIndex)
{
    auto& clipboard = processor.partClipboard;
    const auto& names = clipboardBaseNames();
    for (int slot = 0; slot < names.size(); ++slot)
        if (auto* parameter = processor.parameters.getParameter (parameterIdOf (partIndex, names[slot])))
            clipboard.values[(size_t) slot] = parameter->getValue();
    clipboard.hasContent = true;
}

void MainComponent::pasteDataToPart (int partIndex)
{
    const auto& clipboard = processor.partClipboard;
    if (! clipboard.hasContent)
        return;
    const auto& names = clipboardBaseNames();
    for (int slot = 0; slot < names.size(); ++slot)
        setParameterWithHostNotification (parameterIdOf (partIndex, names[slot]), clipboard.values[(size_t) slot],
                                          processor.randomizer.hostIsAbletonLive, processor.parameters);
}
} // namespace torvanel
