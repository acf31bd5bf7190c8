// One thread plays the audio thread (blocks with notes and controllers) while the test's own
// thread does what the message thread does: state save and restore, kit and sound loads,
// randomizing, controller-map edits and program changes handed to an open editor.
#include "TestHelpers.h"

#include "presets/PresetsManager.h"
#include "presets/SoundPreset.h"

#include <thread>

using namespace testing_helpers;
using torvanel::PresetsManager;

namespace
{
// Once the threads are done the instrument is in one consistent state: what it saves, a fresh
// instance restores to the same values and saves again to the same bytes.
void expectConsistentState (TorvanelAudioProcessor& processor)
{
    // The saved block goes into a fresh instance and is saved again. Parameters are compared by
    // index, then the two blocks byte for byte. A value the threads left half-applied, or a save
    // that changes on its next round trip, fails here.
    juce::MemoryBlock saved, savedAgain;
    processor.getStateInformation (saved);
    TorvanelAudioProcessor fresh;
    fresh.setStateInformation (saved.getData(), (int) saved.getSize());
    const auto& parameters = processor.getParameters();
    const auto& restored = fresh.getParameters();
    ASSERT_EQ (parameters.size(), restored.size());
    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_EQ (parameters[i]->getValue(), restored[i]->getValue()) << parameters[i]->getName (64);
    fresh.getStateInformation (savedAgain);
    EXPECT_EQ (saved, savedAgain);
}
} // namespace

TEST (Concurrency, MessageThreadWorkWhileBlocksRun)
{
    // The preset folders must exist before the kit below is written into the MIDI folder.
    PresetsManager::createPresetFolders();
    const auto midiKit = PresetsManager::midiFolder().getChildFile ("0 Concurrent.tvp");
    {
        // The maker lives only in this scope. Its default state is written as "0 Concurrent.tvp"
        // so that the program changes sent by the audio thread have a kit file in the MIDI folder.
        TorvanelAudioProcessor maker;
        PresetsManager::savePreset (maker.parameters.copyState(), midiKit);
    }

    TorvanelAudioProcessor processor;
    // The processor is prepared before the audio thread starts. The 128-sample block matches the
    // buffer that thread allocates.
    processor.prepareToPlay (44100, 128);
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    // Both threads touch these two values, so they are atomic. done ends the audio loop, and
    // blocks counts the blocks that finished.
    std::atomic<bool> done { false };
    std::atomic<long> blocks { 0 };

    std::thread audio ([&]
    {
        // Event positions come from nextInt (128), so they fall on samples 0 to 127, inside this
        // 128-sample buffer.
        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), 128);
        juce::MidiBuffer midi;
        // Seeds 5 and 6 fix each thread's own sequence of values, though not how the two threads
        // interleave.
        juce::Random random (5);
        while (! done.load())
        {
            midi.clear();
            // Each block gets a note-on on channel 1 to 16 with note 0 to 127, and controller 74
            // on channel 1 with a value from 0 to 127.
            midi.addEvent (juce::MidiMessage::noteOn (1 + random.nextInt (16), random.nextInt (128), 0.8f), random.nextInt (128));
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, random.nextInt (128)), random.nextInt (128));
            // About one block in 20 also carries program change 0 at the first sample.
            if (random.nextInt (20) == 0)
                midi.addEvent (juce::MidiMessage::programChange (1, 0), 0);
            processor.processBlock (buffer, midi);
            ++blocks;
        }
    });

    juce::Random random (6);
    const auto kitFile = juce::File::createTempFile ("tvp");
    // i % 7 cycles through seven actions. Over 150 rounds, actions 0 to 2 run 22 times each and
    // the other four run 21 times each.
    for (int i = 0; i < 150; ++i)
    {
        switch (i % 7)
        {
            case 0:
            {
                juce::MemoryBlock state;
                processor.getStateInformation (state);
                processor.setStateInformation (state.getData(), (int) state.getSize());
                break;
            }
            case 1:
                // The parameters are saved to the temporary file and loaded back through the same
                // path the preset browser uses.
                PresetsManager::savePreset (processor.parameters.copyState(), kitFile);
                PresetsManager::loadPreset (kitFile, processor.parameters);
                break;
            case 2:
                processor.loadFactoryKit (random.nextInt (12));
                break;
            case 3:
                torvanel::SoundPreset::applyToPart (processor.soundLibrary.getElement (random.nextInt (182)),
                                                    random.nextInt (12), processor.parameters, processor.partSoundNames,
                                                    false);
                break;
            case 4:
                processor.randomizer.randomizeParameters (random.nextInt (13));
                processor.randomizer.randomizePartWithinAmount (random.nextInt (12), 0.3f);
                break;
            case 5:
                // Assign and clear pick their parts separately. The map therefore gains and loses
                // Cutoff entries while the audio thread keeps sending controller 74.
                processor.ccMapper.assignLastController (partParam (random.nextInt (12), "Cutoff"));
                processor.ccMapper.clearMapping (partParam (random.nextInt (12), "Cutoff"));
                break;
            default:
                // Covers i % 7 == 6. Any program change the audio thread left pending for the open
                // editor is handled here, then polyphony is set to 0, 1 or 2.
                processor.handlePendingProgramChange();
                setParameter (processor, "polyphony", (float) random.nextInt (3));
                break;
        }
        // Yielding gives the audio thread a chance to run blocks between actions.
        std::this_thread::yield();
    }

    // The loop checks done before each block, so join returns once the block in progress ends.
    done = true;
    audio.join();
    // The processor is told about the editor before the editor is destroyed.
    processor.editorBeingDeleted (editor.get());
    editor.reset();
    kitFile.deleteFile();
    // The check runs only after join, so no block runs while state is saved and compared.
    expectConsistentState (processor);
    PresetsManager::presetsFolder().deleteRecursively();
    // At least one block ran before done was set.
    EXPECT_GT (blocks.load(), 0);
    std::printf ("concurrency: %ld blocks during 150 message-thread actions\n", blocks.load());
}

// With no editor the audio thread applies program changes itself while the message thread
// completes them, saves and restores the state and loads kits.
TEST (Concurrency, ProgramChangesWithoutEditorWhileTheMessageThreadWorks)
{
    PresetsManager::createPresetFolders();
    {
        TorvanelAudioProcessor maker;
        for (int kit = 0; kit < 2; ++kit)
            PresetsManager::savePreset (juce::ValueTree::fromXml (*maker.kitLibrary.getElement (kit)),
                                        PresetsManager::midiFolder().getChildFile (juce::String (kit) + " Kit.tvp"));
    }

    TorvanelAudioProcessor processor;
    processor.prepareToPlay (44100, 128);
    std::atomic<bool> done { false };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), 128);
        juce::MidiBuffer midi;
        juce::Random random (7);
        while (! done.load())
        {
            midi.clear();
            midi.addEvent (juce::MidiMessage::noteOn (1, random.nextInt (128), 0.8f), 0);
            midi.addEvent (juce::MidiMessage::programChange (1, random.nextInt (3)), random.nextInt (128));
            processor.processBlock (buffer, midi);
        }
    });

    for (int i = 0; i < 60; ++i)
    {
        // Each round completes whatever program change the audio thread began since the last
        // round, before saving, restoring and loading a kit.
        processor.finishProgramChange();
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        processor.setStateInformation (state.getData(), (int) state.getSize());
        processor.loadFactoryKit (i % 12);
        std::this_thread::yield();
    }

    done = true;
    audio.join();
    // One more finish after join completes a change begun by the last blocks, so the consistency
    // check sees no half-done change.
    processor.finishProgramChange();
    expectConsistentState (processor);
    PresetsManager::presetsFolder().deleteRecursively();
    // However changes and loads interleave, partSoundNames still holds one name for each of the 12
    // parts.
    EXPECT_EQ (processor.partSoundNames.size(), 12);
}
