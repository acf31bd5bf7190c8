/*
 * Gives each program-change test a fresh presets folder holding three kits in the MIDI folder, and
 * deletes that folder afterwards. writeKit saves the state of a new processor with only part C's
 * cutoff and sound name changed, so a loaded kit can be recognised by either value.
 */
#pragma once

#include "TestHelpers.h"

#include "presets/PresetsManager.h"

// Three kits in the MIDI folder, told apart by part C's cutoff and sound name.
class ProgramChange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        torvanel::PresetsManager::presetsFolder().deleteRecursively();
        torvanel::PresetsManager::createPresetFolders();
        writeKit ("1 Deep", 100.0f);
        writeKit ("2 Dry", 200.0f);
        writeKit ("10 Wide", 300.0f);
    }

    void TearDown() override { torvanel::PresetsManager::presetsFolder().deleteRecursively(); }

    static void writeKit (const juce::String& name, float cutoff)
    {
        TorvanelAudioProcessor maker;
        testing_helpers::setParameter (maker, "C_Cutoff", cutoff);
        maker.parameters.state.setProperty ("C_Sound_Name", name + " sound", nullptr);
        torvanel::PresetsManager::savePreset (maker.parameters.copyState(),
                                              torvanel::PresetsManager::midiFolder().getChildFile (name + ".tvp"));
    }
};
