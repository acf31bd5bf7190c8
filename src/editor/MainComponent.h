#pragma once

#include "editor/MixerChannelControls.h"
#include "editor/TorvanelPanelLayout.h"
#include "gui/CCMapperUIManager.h"
#include "gui/ControlToParameterMapper.h"
#include "gui/LogoComponent.h"
#include "gui/PGTransparentLook.h"
#include "voice/PartNames.h"
#include "gui/PresetBrowsing.h"
#include "pgrn/gui/IconButtonControl.h"
#include "pgrn/gui/KnobControl.h"

#include <array>
#include <memory>

class TorvanelAudioProcessor;

namespace torvanel
{
class SynthEngineComponent;

// The editor's one panel, 860 x 630 design units: the selected part's sound editor, the
// twelve mixer strips, the function row with output level and polyphony, and the footer
// with the kit browser and the logos. A 60 ms timer keeps it in step with the processor.
// MainComponent.cpp builds, lays out and paints it; its sections live in MainComponent*.cpp
// (FunctionRow, Kits, Clipboard, Refresh).
class MainComponent : public juce::Component,
                      public juce::Button::Listener,
                      public juce::Timer,
                      public juce::FileDragAndDropTarget
{
public:
    static constexpr int timerIntervalMs = 60;

    explicit MainComponent (TorvanelAudioProcessor& processor);
    ~MainComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void buttonClicked (juce::Button*) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void initPartParamUIDs();
    void drawMixerChannelPanel (juce::Graphics&, juce::Rectangle<int> strip, int partIndex);

    // Writes one parameter on the user's behalf; `skipGesture` leaves out the change gesture.
    static void setParameterWithHostNotification (const juce::String& parameterID, float normalisedValue,
                                                  bool skipGesture, juce::AudioProcessorValueTreeState& store);

    // Kit browsing: factory kits and the kit files of the presets folder.
    static juce::StringArray createPresetNamesArray();
    void pickPresetAction();
    void previousPresetAction();
    void nextPresetAction();
    void loadFactoryPreset (const juce::XmlElement* kit);
    void loadUserPreset (const juce::StringArray& names, int index);
    juce::PopupMenu createKitMenu();
    void handleKitMenuResult (int result, int firstUserId);

    // The configuration menu, and what its items do.
    void fillConfigMenu (juce::PopupMenu& menu);
    static void resetRandomRangesForPart (int partIndex, juce::AudioProcessorValueTreeState& store, bool skipGesture);
    void cloneSelectedSoundToAll();
    void initializeParameters();
    // Writes the whole state as a kit file and makes it the current kit.
    juce::Result saveKitAs (const juce::File& file);
    void saveKitAsWithChooser();
    static juce::String versionLine();

    // The RANDOM and PART buttons.
    void randomizeAllPartPresets();
    void copyDataFromPart (int partIndex);
    void pasteDataToPart (int partIndex);
    static const juce::StringArray& clipboardBaseNames();

    const juce::StringArray& getPartParamUIDs (int partIndex) const { return partParamUIDs[(size_t) partIndex]; }

    // The level light's alpha for a part level (RMS of its last block).
    static juce::uint8 levelLightAlpha (float level);

    SynthEngineComponent* soundEditor (int partIndex) const;
    MixerChannelControls& strip (int partIndex) { return *mixerStrips[(size_t) partIndex]; }
    juce::TabbedComponent& getPartTabs() noexcept { return partTabs; }
    juce::TextButton& routingButton() noexcept { return globalButtons.routing; }
    juce::TextButton& kitNameButton() noexcept { return presetControls.kitName; }
    juce::Button& previousKitButton() noexcept { return *presetControls.previousKit; }
    juce::Button& nextKitButton() noexcept { return *presetControls.nextKit; }
    juce::Button& menuButton() noexcept { return *presetControls.menu; }
    juce::Slider& outputLevelSlider() noexcept { return outputSlider; }
    juce::ComboBox& polyphonyMenu() noexcept { return polyphonyBox; }

    TorvanelAudioProcessor& processor;
    CCMapperUIManager midiMapManager;
    int currentPart = 0;
    juce::SharedResourcePointer<PGTransparentLook> transparentLook;
    TorvanelPanelLayout layout;
    std::array<juce::Colour, numParts> partColours;

private:
    friend class MixerChannelControls;

    struct GlobalFunctionsButtons
    {
        juce::TextButton trig, param, sound, copy, paste, mute, solo, routing;
    };
    struct GlobalFunctionsLabels
    {
        float fontHeight = 13.0f;
        std::unique_ptr<juce::Label> random, part, clear, routing;
    };
    struct PresetControls
    {
        juce::TextButton kitName;
        std::unique_ptr<pgrn::gui::IconButtonControl> previousKit, nextKit, menu;
    };

    void buildActionButtons();
    void buildGroupCaptions();
    void buildOutputControls();
    void buildKitBrowser();
    void buildPartPages();
    void addActionButtons();
    void clearAllParts (const char* baseName);
    void selectPart (int partIndex);
    void loadKitTarget (const juce::StringArray& users, PresetBrowsing::Target target);
    void withSoundEditor (int partIndex, const std::function<void (SynthEngineComponent&)>& action);

    juce::TabbedComponent partTabs { juce::TabbedButtonBar::TabsAtTop };
    std::array<std::unique_ptr<MixerChannelControls>, numParts> mixerStrips;
    GlobalFunctionsButtons globalButtons;
    GlobalFunctionsLabels globalLabels;
    juce::Colour captionColour = juce::Colours::white;
    std::unique_ptr<juce::Label> outputCaption;
    pgrn::gui::KnobControl outputSlider;
    std::unique_ptr<juce::Label> polyphonyCaption;
    juce::ComboBox polyphonyBox;
    PresetControls presetControls;
    ControlToParameterMapper controlMapper;
    LogoComponent productLogo, makerWordmark;
    std::array<juce::StringArray, numParts> partParamUIDs;
    std::unique_ptr<juce::FileChooser> kitChooser;
};
} // namespace torvanel
