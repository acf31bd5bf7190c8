#pragma once

#include "engine/CCMapper.h"
#include "engine/ParameterRanges.h"
#include "engine/PartParameterHandles.h"
#include "engine/ProgramChangeManager.h"
#include "pgrn/dsp/DCFilter.h"
#include "pgrn/presets/FactoryPresetsManager.h"
#include "presets/ParametersRandomizer.h"
#include "voice/PartNames.h"
#include "voice/PartSettings.h"
#include "voice/TorvanelSynthesiser.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <limits>
#include <vector>

class TorvanelSynthVoice;
class TorvanelAudioProcessor;

namespace torvanel
{
// The editor window of a processor, or none. Each program links one definition: with a
// display editor/EditorWindow.cpp, without one engine/NoEditorWindow.cpp; so the engine
// never includes the editor. The processor's createEditor() calls it.
juce::AudioProcessorEditor* createEditorWindow (TorvanelAudioProcessor& processor);
} // namespace torvanel

// The instrument's audio processor: parameter store, voices, per-part mixing and the
// block loop that turns MIDI into twelve parts of audio.
class TorvanelAudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numParts = torvanel::numParts;
    static constexpr int partClipboardSize = torvanel::partTable::copiedCount;

    TorvanelAudioProcessor();
    ~TorvanelAudioProcessor() override;

    const juce::String getName() const override { return "Torvanel"; }
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    bool canAddBus (bool isInput) const override;
    bool canRemoveBus (bool isInput) const override;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    // The one program stands for whichever kit is loaded. Hosts read program names once,
    // so it has a fixed name rather than the kit's.
    const juce::String getProgramName (int) override { return "Current Kit"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static juce::ParameterID createParamUID (const juce::String& baseName, int partIndex, int versionHint);
    static juce::ParameterID getProbParamUID (const juce::String& baseName, int partIndex, int unused);

    // The soft clipping applied to every output sample: the framework's rational tanh.
    static float saturate (float x) noexcept { return juce::dsp::FastMathApproximations::tanh (x); }

    // Reseeds every voice's generator from one seed, so that a run of hits can be repeated;
    // each voice gets its own well-mixed seed, so voices do not draw alike.
    void seedVoiceGenerators (juce::int64 seed);

    // Loads the kit of a program change that the block step left for the editor (message
    // thread, called from the editor's timer). Returns true when a kit was loaded.
    bool handlePendingProgramChange();

    // Message thread: completes a program change the block applied with no editor open (the
    // state tree with the kit's properties, the part sound names, and telling the host of the
    // new values). A timer calls it; so does every state save and restore.
    void finishProgramChange();

    // Replaces the store's state with factory kit `index`; the kit name follows it.
    void loadFactoryKit (int index);

    // Loads a kit file into the store (the result says whether it could be read) and makes
    // it the current kit under its file name. The part sound names stay as they are.
    juce::Result loadKitFile (const juce::File& file);

    // Makes the kit in the store the current one: its name, its file, and the state's kit
    // name property, which saved states and kits carry.
    void makeKitCurrent (const juce::String& name, const juce::String& path);
    void writeKitNameToState();

    // Each part's sound name from the state's sound-name property, kept where it has none.
    void refreshPartSoundNamesFromState();

    // Prepared sample rate (0 before the first prepareToPlay).
    double getPreparedSampleRate() const noexcept { return preparedSampleRate; }

    // Shared with the editor's timer: written by one thread, read by the other.
    std::atomic<bool> pendingProgramChange { false };
    std::atomic<int> pendingProgramNumber { -1 };
    juce::StringArray midiPresetFiles;
    ParameterRanges parameterRanges;
    std::array<PartParameterHandles, numParts> partParameters {};
    juce::UndoManager undoManager;

private:
    // Raised by every change of a parameter's value (on whichever thread makes it), so that
    // a block takes the snapshot only when something in it can have changed. It starts
    // raised: the first block always takes one.
    struct ParameterChangeFlag : juce::AudioProcessorValueTreeState::Listener
    {
        void parameterChanged (const juce::String&, float) override { raised.store (true); }
        std::atomic<bool> raised { true };
    };
    // Declared before the store so that it outlives it: the store's listener lists must not
    // be changed once several threads may be setting values (they are not locked), so the
    // flag stays registered until the store is gone.
    ParameterChangeFlag parameterChanges;

public:
    juce::AudioProcessorValueTreeState parameters;
    juce::String currentKitName;
    juce::String currentKitPath;
    TorvanelSynthesiser synth;

    juce::AudioBuffer<float> partBuffer;
    juce::AudioBuffer<float> partGainBuffer;
    std::vector<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>> partGainSmoothers;
    juce::AudioBuffer<float> partPanBuffer, leftGainBuffer, rightGainBuffer;
    std::vector<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>> partPanSmoothers;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputGainSmoother;
    juce::AudioBuffer<float> outputGainBuffer;
    std::atomic<float>* outputAmplitude = nullptr;
    pgrn::dsp::DCFilter<float> dcFilter;
    torvanel::ParametersRandomizer randomizer;

    std::array<float, torvanel::ParametersRandomizer::listCount> randomizerAmounts;
    int selectedPart = 0;
    std::atomic<bool> multiOutEnabled { false };
    bool anySolo = false;
    std::array<bool, numParts> partSolo {};
    std::array<bool, numParts> partMute {};

    struct PartClipboard
    {
        std::array<float, partClipboardSize> values {};
        bool hasContent = false;
    };
    PartClipboard partClipboard;

    juce::StringArray partSoundNames;
    std::array<std::atomic<float>, numParts> partLevels {};
    torvanel::CCMapper ccMapper;
    std::unique_ptr<juce::PropertiesFile> settings;
    pgrn::FactoryPresetsManager soundLibrary { torvanel::soundNameKey };
    pgrn::FactoryPresetsManager kitLibrary { torvanel::kitNameKey };

    std::atomic<float>* polyphony = nullptr;

private:
    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    void addProbParameter (const juce::String& baseName, const juce::String& displayName, int partIndex,
                           juce::AudioProcessorValueTreeState::ParameterLayout& layout);
    void setupParameters();

    static BusesProperties createBusesProperties();
    static int voiceCountForPolyphony (int choiceIndex);

    void loadStartingKit();
    void followPolyphonySetting();
    void handleProgramChanges (const juce::MidiBuffer& midi);
    void applyProgramChangeNow (int programNumber);
    void takeParameterSnapshot();
    void addVoices (int count);
    void processChunk (juce::AudioBuffer<float>& output, juce::MidiBuffer& midi, int numSamples);
    void collectChunkMidi (const juce::MidiBuffer& source, int chunkStart, int chunkLength);
    void mixParts (juce::AudioBuffer<float>& output, int numSamples);
    void readPartRamps (int part, int numSamples);
    void mixPartIntoOutput (juce::AudioBuffer<float>& output, int part, int numSamples);
    void saturateAndFilterOutputs (juce::AudioBuffer<float>& output, int numSamples) noexcept;

    // A level in decibels as a gain factor, 0 at or below -100 dB.
    struct LevelGain
    {
        float operator() (float decibels) noexcept;
        float lastDecibels = std::numeric_limits<float>::quiet_NaN();
        float gain = 0.0f;
    };

    std::array<PartVoiceSettings, numParts> partSettingsSnapshot {};

    void watchParameterChanges();
    std::array<LevelGain, numParts> partLevelGains {};
    LevelGain outputLevelGain;
    juce::MidiBuffer chunkMidi;
    double preparedSampleRate = 0.0;
    int maxChunkLength = 512;

    // The kits of midiPresetFiles, read at construction, and the program the block applied
    // that the message thread has still to complete (-1 for none).
    std::vector<torvanel::PreparedKit> midiKits;
    std::atomic<int> programToFinish { -1 };

    // Whether an editor of this processor exists, readable on the audio thread without the
    // framework's editor lock (which the message thread holds while it builds an editor).
    struct EditorPresence : juce::ComponentListener
    {
        void componentBeingDeleted (juce::Component& editor) override
        {
            editor.removeComponentListener (this);
            exists = false;
        }
        std::atomic<bool> exists { false };
    };
    EditorPresence editorPresence;

    struct ProgramChangeFinisher : juce::Timer
    {
        explicit ProgramChangeFinisher (TorvanelAudioProcessor& p) : processor (p) {}
        void timerCallback() override { processor.finishProgramChange(); }
        TorvanelAudioProcessor& processor;
    };
    ProgramChangeFinisher programChangeFinisher { *this }; // last: stops before anything it uses goes

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvanelAudioProcessor)
};
