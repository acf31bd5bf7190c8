/*
 * Runs the instrument: construction builds the parameter store, caches each part's raw value
 * handles by table row, hooks every parameter to one change flag, adds voices and loads a starting
 * kit. Each block follows the polyphony choice, takes MIDI program changes, runs the CC mapper,
 * and rebuilds the per-part voice snapshot only when the flag was raised. Voices then render into
 * the part buffer in chunks no longer than prepareToPlay sized, and mixParts writes the outputs.
 * Program changes cross threads through atomics: handed to the editor's timer when an editor
 * exists, otherwise applied in the block and completed by a message-thread timer.
 */
#include "engine/PluginProcessor.h"
#include "pgrn/dsp/VectorState.h"

#include "engine/ProgramChangeManager.h"
#include "engine/SettingsFile.h"
#include "pgrn/random/SeedMixing.h"
#include "presets/FactorySounds.h"
#include "presets/PresetsManager.h"
#include "presets/StateReplacement.h"
#include "voice/TorvanelSynthSound.h"
#include "voice/TorvanelSynthVoice.h"

#include <cmath>

namespace
{
constexpr int defaultVoiceCount = 8;
constexpr int initialBufferLength = 512;
constexpr int bufferHeadroom = 32;
constexpr double rampSeconds = 0.06;
constexpr float dcCutoffHz = 15.0f;
constexpr int chunkMidiReserveBytes = 64 * 1024;

using Handle = PartParameterHandles::Handle;
namespace partTable = torvanel::partTable;

// A null handle reads as 0, so a global looked up before setupParameters or a row with no
// companion yields 0.
float read (Handle handle) noexcept
{
    return handle != nullptr ? handle->load (std::memory_order_relaxed) : 0.0f;
}

bool readSwitch (Handle handle) noexcept { return partTable::isSwitchOn (read (handle)); }

// A companion's value carries two things: its size is the probability and its sign a flag, 1 for
// zero or positive and 0 for negative, so -30 gives (30, 0).
ProbSetting readProb (Handle handle) noexcept
{
    const float p = read (handle);
    return { std::abs (p), p >= 0.0f ? 1.0f : 0.0f };
}

// At or below -100 dB the gain is exactly 0; otherwise it is 10^(dB/20), so -6 dB gives about
// 0.501.
float decibelsToGain (float decibels) noexcept
{
    return decibels <= -100.0f ? 0.0f : std::pow (10.0f, decibels / 20.0f);
}
} // namespace

// lastDecibels starts as NaN, which equals nothing, so the first call always computes; the same
// test makes a NaN level recompute on every call.
float TorvanelAudioProcessor::LevelGain::operator() (float decibels) noexcept
{
    // Levels rarely move: the power is taken again only when the level has.
    if (! (decibels == lastDecibels))
    {
        lastDecibels = decibels;
        gain = decibelsToGain (decibels);
    }
    return gain;
}

//==============================================================================
TorvanelAudioProcessor::BusesProperties TorvanelAudioProcessor::createBusesProperties()
{
    // The main stereo pair is on, each further part gets its own enabled stereo bus under its
    // display name, and four spare pairs start off; canAddBus allows at most 16 output buses.
    auto buses = BusesProperties().withOutput ("MAIN", juce::AudioChannelSet::stereo(), true);
    for (int part = 1; part < numParts; ++part)
        buses = buses.withOutput (torvanel::partDisplayName (part), juce::AudioChannelSet::stereo(), true);
    for (int i = 0; i < 4; ++i)
        buses = buses.withOutput ("--", juce::AudioChannelSet::stereo(), false);
    return buses;
}

TorvanelAudioProcessor::TorvanelAudioProcessor()
    : juce::AudioProcessor (createBusesProperties()),
      parameters (*this, &undoManager, "Torvanel", createParameterLayout()),
      currentKitName ("INIT"),
      partBuffer (numParts, initialBufferLength),
      partGainBuffer (numParts, initialBufferLength),
      partPanBuffer (numParts, initialBufferLength),
      leftGainBuffer (numParts, initialBufferLength),
      rightGainBuffer (numParts, initialBufferLength),
      outputGainBuffer (1, initialBufferLength),
      randomizer (parameters, juce::PluginHostType().isAbletonLive()),
      ccMapper (parameters)
{
    randomizerAmounts.fill (1.0f);
    outputGainSmoother.setCurrentAndTargetValue (0.0f);

    torvanel::PresetsManager::createPresetFolders();
    setupParameters();
    watchParameterChanges();

    addVoices (defaultVoiceCount);
    synth.addSound (new TorvanelSynthSound());

    // 10^-0.3 is about 0.501, the gain of -6 dB, which the part gain ramps start from; pan ramps
    // start at 0.5, the centre the snapshot's pan mapping gives for 0.
    const float defaultLevelGain = std::pow (10.0f, -0.3f);
    for (int part = 0; part < numParts; ++part)
    {
        partGainSmoothers.emplace_back (defaultLevelGain);
        partPanSmoothers.emplace_back (0.5f);
        partSolo[(size_t) part] = false;
        partMute[(size_t) part] = false;
        partLevels[(size_t) part].store (0.0f);
        partSoundNames.add ("Init");
    }

    // Program-change kits are read here, not on the audio thread; the finishing timer runs every
    // 50 ms only when there is at least one kit.
    midiPresetFiles = torvanel::ProgramChangeManager::scanMidiPresetsFolder();
    midiKits = torvanel::ProgramChangeManager::prepareKits (midiPresetFiles, parameters);
    if (! midiKits.empty())
        programChangeFinisher.startTimer (50);
    settings = torvanel::SettingsFile::open();
    // Both libraries are filled before loadStartingKit, whose fallback reads kitLibrary.
    torvanel::FactorySounds::initFactorySounds (soundLibrary);
    torvanel::FactoryKits::initFactoryKits (kitLibrary);

    loadStartingKit();
    refreshPartSoundNamesFromState();
}

TorvanelAudioProcessor::~TorvanelAudioProcessor()
{
    if (settings != nullptr)
        settings->saveIfNeeded();
}

void TorvanelAudioProcessor::watchParameterChanges()
{
    // The store's listeners hear of a change after it has stored the new value, so a block
    // that sees the flag raised reads the new value.
    for (auto* parameter : getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            parameters.addParameterListener (ranged->getParameterID(), &parameterChanges);
}

void TorvanelAudioProcessor::loadStartingKit()
{
    const auto defaultKit = torvanel::PresetsManager::getDefaultPresetFile();
    if (defaultKit.existsAsFile())
        loadKitFile (defaultKit);
    else
        loadFactoryKit (torvanel::FactoryKits::startingKitIndex);
}

void TorvanelAudioProcessor::loadFactoryKit (int index)
{
    if (auto* kit = kitLibrary.getElement (index))
    {
        torvanel::replaceStateKeepingUnlistedParameters (parameters, juce::ValueTree::fromXml (*kit));
        currentKitName = parameters.state.getProperty (torvanel::kitNameKey).toString();
    }
}

juce::Result TorvanelAudioProcessor::loadKitFile (const juce::File& file)
{
    const auto result = torvanel::PresetsManager::loadPreset (file, parameters);
    // The kit becomes current under its file name whatever the load result says.
    makeKitCurrent (file.getFileNameWithoutExtension(), file.getFullPathName());
    return result;
}

void TorvanelAudioProcessor::makeKitCurrent (const juce::String& name, const juce::String& path)
{
    currentKitName = name;
    currentKitPath = path;
    writeKitNameToState();
}

void TorvanelAudioProcessor::writeKitNameToState()
{
    parameters.state.setProperty (torvanel::kitNameKey, currentKitName, nullptr);
}

void TorvanelAudioProcessor::refreshPartSoundNamesFromState()
{
    // A part whose state lacks the property keeps its current name as the default.
    for (int part = 0; part < numParts; ++part)
        partSoundNames.set (part, parameters.state.getProperty (torvanel::partSoundNameKey (part),
                                                                 partSoundNames[part]).toString());
}

void TorvanelAudioProcessor::setupParameters()
{
    for (int part = 0; part < numParts; ++part)
    {
        auto& handles = partParameters[(size_t) part];
        for (size_t row = 0; row < handles.values.size(); ++row)
        {
            const auto& entry = partTable::rows[row];
            // getParamID yields the ID string only, so the version hint passed here does not
            // affect which parameter is found.
            const auto id = createParamUID (entry.baseName, part, 1).getParamID();
            // Handle slots are indexed by table row, the same index takeParameterSnapshot uses to
            // pick each row's converter.
            handles.values[row] = parameters.getRawParameterValue (id);
            if (entry.hasCompanion())
                handles.companions[row] = parameters.getRawParameterValue (getProbParamUID (entry.baseName, part, 1).getParamID());
            if (entry.has (partTable::role::randomized))
                randomizer.getList (part).add (id);
            if (entry.has (partTable::role::randomizedTrigger))
                randomizer.getList (torvanel::ParametersRandomizer::triggerProbabilityList).add (id);
        }
    }

    // These IDs must match the literals in createParameterLayout, or the handles stay null and
    // read as 0.
    outputAmplitude = parameters.getRawParameterValue ("Output_Amplitude");
    polyphony = parameters.getRawParameterValue ("polyphony");
}

//==============================================================================
bool TorvanelAudioProcessor::canAddBus (bool isInput) const
{
    // Hosts may add output buses only, up to 16, and remove them down to one.
    return ! isInput && getBusCount (false) < 16;
}

bool TorvanelAudioProcessor::canRemoveBus (bool isInput) const
{
    return ! isInput && getBusCount (false) > 1;
}

bool TorvanelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Input buses are refused outright, and a layout must keep at least one output.
    if (! layouts.inputBuses.isEmpty() || layouts.outputBuses.isEmpty())
        return false;

    // Buses the host switched off carry nothing; every bus in use is a stereo pair, and the
    // main pair is always in use.
    if (layouts.getMainOutputChannelSet() != juce::AudioChannelSet::stereo())
        return false;
    for (const auto& bus : layouts.outputBuses)
        if (! bus.isDisabled() && bus != juce::AudioChannelSet::stereo())
            return false;

    return true;
}

juce::AudioProcessorEditor* TorvanelAudioProcessor::createEditor()
{
    // An editorless build returns null and the presence flag stays false, so program changes are
    // then applied on the audio thread.
    auto* editor = torvanel::createEditorWindow (*this);
    if (editor != nullptr)
    {
        editor->addComponentListener (&editorPresence);
        editorPresence.exists = true;
    }
    return editor;
}

//==============================================================================
void TorvanelAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // A zero or negative announced block size is treated as 1, so the buffers always have room.
    const int blockLength = juce::jmax (1, samplesPerBlock);

    parameterChanges.raised.store (true);
    synth.setCurrentPlaybackSampleRate (sampleRate);
    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (auto* voice = dynamic_cast<TorvanelSynthVoice*> (synth.getVoice (i)))
            voice->clearFilterAndFeedback();

    const int length = blockLength + bufferHeadroom;
    for (auto* buffer : { &partBuffer, &partGainBuffer, &partPanBuffer, &leftGainBuffer, &rightGainBuffer })
        buffer->setSize (numParts, length);
    outputGainBuffer.setSize (1, length);
    maxChunkLength = length;
    chunkMidi.ensureSize (chunkMidiReserveBytes);

    // At 48 kHz the ramps last floor(0.06 × 48000) = 2880 samples.
    const int rampLength = static_cast<int> (std::floor (rampSeconds * sampleRate));
    outputGainSmoother.reset (rampLength);
    for (auto& smoother : partGainSmoothers)
        smoother.reset (rampLength);
    for (auto& smoother : partPanSmoothers)
        smoother.reset (rampLength);

    dcFilter.prepare (sampleRate, getTotalNumOutputChannels());
    dcFilter.setCutoffFrequency (dcCutoffHz);

    preparedSampleRate = sampleRate;
}

// Index 0 is mono (1 voice), 2 gives 16, and 1 or any other value gives 8.
int TorvanelAudioProcessor::voiceCountForPolyphony (int choiceIndex)
{
    switch (choiceIndex)
    {
        case 0: return 1;
        case 2: return 16;
        default: return 8;
    }
}

void TorvanelAudioProcessor::followPolyphonySetting()
{
    // The choice value is rounded to an index; the voice list is rebuilt only when the count
    // differs.
    const int wanted = voiceCountForPolyphony (juce::roundToInt (read (polyphony)));
    if (wanted == synth.getNumVoices())
        return;

    // Rebuilding the voice list cuts sounding notes; the host is told to hold off meanwhile.
    suspendProcessing (true);
    while (synth.getNumVoices() > 0)
        synth.removeVoice (0);
    addVoices (wanted);
    suspendProcessing (false);
}

void TorvanelAudioProcessor::handleProgramChanges (const juce::MidiBuffer& midi)
{
    int programNumber = -1;
    // Only program change status bytes with a data byte count, on any channel; when a block holds
    // several, the last one wins.
    for (const auto metadata : midi)
        if (metadata.numBytes >= 2 && (metadata.data[0] & 0xf0) == 0xc0)
            programNumber = metadata.data[1] & 0x7f;

    if (programNumber < 0)
        return;

    // The editor's timer picks the number up through handlePendingProgramChange, which loads the
    // kit from file on the message thread.
    if (editorPresence.exists)
    {
        pendingProgramNumber = programNumber;
        pendingProgramChange = true;
        return;
    }

    applyProgramChangeNow (programNumber);
}

void TorvanelAudioProcessor::applyProgramChangeNow (int programNumber)
{
    // No editor to hand the change to: the kit read at construction sets the parameters
    // here, so this block already plays it; the message thread completes the rest.
    if (! juce::isPositiveAndBelow (programNumber, (int) midiKits.size()) || ! midiKits[(size_t) programNumber].isValid())
        return;
    midiKits[(size_t) programNumber].applyParameters();
    parameterChanges.raised.store (true); // the kit's values were stored without notifying
    // A later change before the timer fires replaces this one, so only the newest kit is
    // completed.
    programToFinish = programNumber;
}

void TorvanelAudioProcessor::finishProgramChange()
{
    // Taking and clearing in one step lets the timer and state saves call this repeatedly: only
    // the first call after a block's change does anything.
    const int program = programToFinish.exchange (-1);
    if (! juce::isPositiveAndBelow (program, (int) midiKits.size()))
        return;

    // The kit's root attributes become the state's properties, so the names come from there.
    torvanel::replaceStateKeepingUnlistedParameters (parameters, midiKits[(size_t) program].getState());
    refreshPartSoundNamesFromState();

    // The block set the values without notifying; the host and the listeners hear of them now.
    for (auto* parameter : getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

bool TorvanelAudioProcessor::handlePendingProgramChange()
{
    if (! pendingProgramChange)
        return false;

    bool loaded = false;
    const auto file = torvanel::ProgramChangeManager::getPresetFileForMIDIProgramChange (midiPresetFiles,
                                                                                        pendingProgramNumber);
    if (file.existsAsFile())
    {
        loadKitFile (file);
        loaded = true;
    }
    // The request is dropped whether or not a file was found, so a missing file yields false once.
    pendingProgramChange = false;
    return loaded;
}

void TorvanelAudioProcessor::takeParameterSnapshot()
{
    anySolo = false;

    for (size_t part = 0; part < (size_t) numParts; ++part)
    {
        const auto& handles = partParameters[part];
        for (size_t row = 0; row < handles.values.size(); ++row)
        {
            const auto& entry = partTable::rows[row];
            // Rows whose table entry has no converter leave the snapshot as it was; each companion
            // is passed as its split probability and flag.
            if (entry.toVoice != nullptr)
                entry.toVoice (partSettingsSnapshot[part], read (handles.values[row]));
            if (entry.companionToVoice != nullptr)
                entry.companionToVoice (partSettingsSnapshot[part], readProb (handles.companions[row]));
        }

        // The level goes through this part's cached decibel conversion and becomes a ramp target,
        // not an instant change.
        partGainSmoothers[part].setTargetValue (partLevelGains[part] (read (handles.values[partTable::levelRow])));
        // Pan maps linearly with 0 at the centre: 0 gives 0.5, 50 gives 0.75, -100 gives 0.
        partPanSmoothers[part].setTargetValue (read (handles.values[partTable::panRow]) * 0.01f * 0.5f + 0.5f);
        partSolo[part] = readSwitch (handles.values[partTable::soloRow]);
        partMute[part] = readSwitch (handles.values[partTable::muteRow]);
        anySolo = anySolo || partSolo[part];
    }
}

void TorvanelAudioProcessor::addVoices (int count)
{
    // Every voice reads the block's snapshot in place: nothing is handed over per block.
    for (int i = 0; i < count; ++i)
    {
        auto* voice = new TorvanelSynthVoice();
        voice->readPartSettingsFrom (partSettingsSnapshot);
        synth.addVoice (voice);
    }
}

void TorvanelAudioProcessor::seedVoiceGenerators (juce::int64 seed)
{
    const juce::ScopedLock lock (synth.getLock());
    for (int i = 0; i < synth.getNumVoices(); ++i)
        if (auto* voice = static_cast<TorvanelSynthVoice*> (synth.getVoice (i)))
            voice->setRandomSeed ((juce::int64) pgrn::streamSeed ((std::uint64_t) seed, (std::uint64_t) i));
}

//==============================================================================
void TorvanelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    pgrn::dsp::clearUpperVectorState();
    juce::ScopedNoDenormals noDenormals;

    // Order matters: program changes come before the snapshot, and applyProgramChangeNow raises
    // the flag so this same block's snapshot picks up the kit.
    followPolyphonySetting();
    handleProgramChanges (midiMessages);
    ccMapper.processControllers (midiMessages);
    // Lowered before reading, so that a change made during the snapshot raises it again.
    if (parameterChanges.raised.exchange (false))
        takeParameterSnapshot();
    // The output target is set every block, but LevelGain recomputes the power only when the level
    // changed.
    outputGainSmoother.setTargetValue (outputLevelGain (read (outputAmplitude)));

    const int numSamples = buffer.getNumSamples();
    if (! buffer.hasBeenCleared())
        buffer.clear();

    // Without a sample rate the voices cannot run; a host that skips prepareToPlay hears silence.
    if (preparedSampleRate <= 0.0 || numSamples <= 0)
        return;

    if (numSamples <= maxChunkLength)
    {
        processChunk (buffer, midiMessages, numSamples);
        return;
    }

    // A block longer than announced is rendered in pieces that fit the prepared buffers.
    for (int start = 0; start < numSamples; start += maxChunkLength)
    {
        // Prepared for 512-sample blocks (544-sample buffers), a 1200-sample block renders as 544,
        // 544 and 112.
        const int length = juce::jmin (maxChunkLength, numSamples - start);
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        // Only events inside the piece are copied, with positions made relative to its start.
        collectChunkMidi (midiMessages, start, length);
        processChunk (piece, chunkMidi, length);
    }
}

void TorvanelAudioProcessor::collectChunkMidi (const juce::MidiBuffer& source, int chunkStart, int chunkLength)
{
    chunkMidi.clear();
    for (const auto metadata : source)
        if (metadata.samplePosition >= chunkStart && metadata.samplePosition < chunkStart + chunkLength)
            chunkMidi.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition - chunkStart);
}

void TorvanelAudioProcessor::processChunk (juce::AudioBuffer<float>& output, juce::MidiBuffer& midi, int numSamples)
{
    // The part buffer is cleared before rendering so the voices start on silence.
    if (! partBuffer.hasBeenCleared())
        partBuffer.clear();

    synth.renderNextBlockUnlessIdle (partBuffer, midi, 0, numSamples);
    mixParts (output, numSamples);
}
