#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace torvanel
{
// A kit of the MIDI folder read ahead of time, so that a program change on the audio thread
// never touches a file: the state tree the kit makes, and the parameter values loading it
// sets, ready to be applied without allocating or locking.
class PreparedKit
{
public:
    PreparedKit() = default;
    PreparedKit (const juce::File& file, juce::AudioProcessorValueTreeState& store);

    // False when the file could not be read as a kit: such a program loads nothing.
    bool isValid() const noexcept { return state.isValid(); }

    // Audio thread: sets every parameter the kit lists to the value loading the file gives,
    // with the same conversions the store applies, but without notifying anyone (the
    // store's value handles are written directly). The message thread then completes the
    // load with the state tree.
    void applyParameters() const noexcept;

    const juce::ValueTree& getState() const noexcept { return state; }

private:
    struct Setting
    {
        juce::RangedAudioParameter* parameter;
        std::atomic<float>* storeValue;
        float normalisedValue;
    };

    juce::ValueTree state;
    std::vector<Setting> settings;
};

// Maps MIDI program numbers to the kit files of the presets folder's "MIDI" sub-folder.
class ProgramChangeManager
{
public:
    static constexpr int numProgramNumbers = 128;

    // Names (with extension) of the kit files directly in the MIDI folder, in natural order.
    static juce::StringArray scanMidiPresetsFolder();

    // The file for a program number, or the empty file when the number is not in the list.
    static juce::File getPresetFileForMIDIProgramChange (const juce::StringArray& fileNames, int programNumber);

    // The kits program numbers 0 to 127 can reach, read now (message thread).
    static std::vector<PreparedKit> prepareKits (const juce::StringArray& fileNames,
                                                 juce::AudioProcessorValueTreeState& store);
};
} // namespace torvanel
