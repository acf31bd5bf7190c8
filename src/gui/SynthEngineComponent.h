#pragma once

#include "gui/CCMapperUIManager.h"
#include "gui/ControlToParameterMapper.h"
#include "gui/PGTransparentLook.h"
#include "gui/PresetBrowsing.h"
#include "gui/SynthEngineComponentLayout.h"
#include "gui/SynthEngineControls.h"

class TorvanelAudioProcessor;

namespace torvanel
{
// The page that edits one part's sound: five modules of knobs with their probability
// sliders, the randomizer with its amount, and the sound preset header.
class SynthEngineComponent : public juce::Component, public juce::Button::Listener
{
public:
    SynthEngineComponent (TorvanelAudioProcessor& processor, int partIndex, juce::Colour partColour,
                          CCMapperUIManager& midiMapManager, PGTransparentLook& transparentLook);
    ~SynthEngineComponent() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    // Brings the page in step with the processor; called by the main panel's timer.
    void refresh();

    void paintModuleBackground (juce::Graphics&, juce::Rectangle<int> frame, juce::Colour colour,
                                const juce::String& title) const;

    // Sound preset browsing among the factory sounds and the user's sound files
    // (SoundPresetBrowsing.cpp).
    static juce::File getPartPresetFolder();
    static juce::StringArray createUserPresetsNamesArray();
    void checkIfUserPresetsListHasChanged();
    void previousPresetAction();
    void nextPresetAction();
    void pickPresetAction();
    void randomPresetAction();
    void loadSoundPreset (const juce::XmlElement* element);
    void loadUserPartPreset (int index);

    // The sound menu: "FACTORY" and "USER" sub-menus, then "SAVE SOUND AS...".
    juce::PopupMenu createSoundMenu();
    void handleSoundMenuResult (int result, int firstUserId);
    // Writes the part's sound as a sound file that reloads to exactly the same values, and
    // makes its name the part's sound name.
    juce::Result saveSoundAs (const juce::File& file);
    void saveSoundAsWithChooser();

    const juce::StringArray& getUserSoundNames() const noexcept { return userSoundNames; }

    int getPartIndex() const noexcept { return partIndex; }
    const SynthEngineOscillatorControls& oscillator() const noexcept { return osc; }
    const SynthEngineFilterControls& filterControls() const noexcept { return filter; }
    const SynthEngineAmpEnvelopeControls& ampEnvelope() const noexcept { return ampEnv; }
    const SynthEngineModEnvelopeControls& pitchEnvelope() const noexcept { return modEnv; }
    SynthEngineGlobalControls& global() noexcept { return out; }
    SynthEnginePresetControls& presetControls() noexcept { return presets; }

private:
    KnobPtr makeKnob (const juce::String& title, const juce::String& baseName, const juce::String& suffix, bool bipolar);
    KnobPtr makeProbSlider (const juce::String& title, const juce::String& baseName);
    std::unique_ptr<PgrnButton> makeToggle (const juce::String& title, const juce::String& baseName,
                                            const char* svgData, int svgSize);
    LabelPtr makeLabel (const juce::String& text);
    std::unique_ptr<pgrn::gui::IconButtonControl> makeHeaderButton (const juce::String& title, const char* svgData,
                                                                    int svgSize);
    void learnable (MIDITarget& target, const juce::String& parameterID);

    void buildOscillator();
    void buildFilter();
    void buildAmpEnvelope();
    void buildModEnvelope();
    void buildGlobal();
    void buildHeader();

    juce::String currentSoundName() const;
    void loadFactorySound (int index);
    void loadTarget (PresetBrowsing::Target target);

    void placeKnobCell (PgrnKnob& knob, juce::Label* label, PgrnKnob* prob, int module, int cell);
    void placeOscillator();

    TorvanelAudioProcessor& processor;
    const int partIndex;
    const juce::Colour partColour;
    SynthEngineOscillatorControls osc;
    SynthEngineFilterControls filter;
    SynthEngineAmpEnvelopeControls ampEnv;
    SynthEngineModEnvelopeControls modEnv;
    SynthEngineGlobalControls out;
    SynthEnginePresetControls presets;
    SynthEngineComponentLayout layout;
    ControlToParameterMapper mapper;
    juce::StringArray userSoundNames;
    juce::Random random;
    CCMapperUIManager& midiMapManager;
    PGTransparentLook& transparentLook;
    std::unique_ptr<juce::FileChooser> saveChooser;
    const juce::Colour panelBackground, moduleFrameFill, moduleInnerFill;
};
} // namespace torvanel
