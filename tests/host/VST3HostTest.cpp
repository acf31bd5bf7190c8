// Loads the built VST3 bundle, the file a DAW loads, through the framework's hosting
// classes: plays notes, and round-trips the state into a second instance.
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <thread>

namespace
{
// Resolves the bundle path through any symbolic link, asks the VST3 format for every plug-in
// description in that file and creates the first one at the given rate and block size. It returns
// null when the file yields no description, and a non-empty error string fails the calling test
// without stopping it.
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (double rate, int block)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    const auto bundle = juce::File (TORVANEL_VST3_BUNDLE).getLinkedTarget();
    format.findAllTypesForFile (found, juce::File (bundle.getFullPathName()).getFullPathName());
    if (found.isEmpty())
        return nullptr;
    juce::String error;
    auto instance = format.createInstanceFromDescription (*found[0], rate, block, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

// Runs blocks of the given size through the plug-in, strikes notes 36, 38 and 40 at the start of
// every twentieth block, and joins the first two output channels end to end; 100 blocks of 256
// give 25600 samples with five strikes.
juce::AudioBuffer<float> play (juce::AudioPluginInstance& plugin, int blocks, int block)
{
    juce::AudioBuffer<float> all (2, blocks * block);
    // At least two channels, so the copy of channels 0 and 1 below always has a source, even when
    // the plug-in reports fewer outputs.
    juce::AudioBuffer<float> buffer (juce::jmax (plugin.getTotalNumOutputChannels(), 2), block);
    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer midi;
        if (b % 20 == 0)
            for (int note : { 36, 38, 40 })
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 120), 0);
        // Cleared each block so the plug-in does not build on the previous block's samples.
        buffer.clear();
        plugin.processBlock (buffer, midi);
        for (int c = 0; c < 2; ++c)
            all.copyFrom (c, b * block, buffer, c, 0, block);
    }
    return all;
}
} // namespace

TEST (VST3Host, BundlePlaysNotesAndKeepsItsState)
{
    // Declared first, so it is destroyed last, after both plug-in instances and their editors are
    // gone.
    juce::ScopedJuceInitialiser_GUI juce;
    constexpr double rate = 48000.0;
    constexpr int block = 256;

    auto plugin = loadPlugin (rate, block);
    ASSERT_NE (plugin, nullptr) << "cannot load " << TORVANEL_VST3_BUNDLE;
    EXPECT_EQ (plugin->getName(), "Torvanel");
    EXPECT_TRUE (plugin->acceptsMidi());
    // The instrument's 554, the wrapper's bypass and its controller stand-ins.
    EXPECT_GE (plugin->getParameters().size(), 554);
    // The first and last of the instrument's own parameters pin their order; 100 characters keeps
    // the full names.
    EXPECT_EQ (plugin->getParameters()[0]->getName (100), "C Carrier Frequency");
    EXPECT_EQ (plugin->getParameters()[553]->getName (100), "Polyphony");

    plugin->prepareToPlay (rate, block);
    const auto audio = play (*plugin, 100, block);
    // An RMS above 1e-3 over the whole channel shows that the strikes really sound, not just that
    // some sample is nonzero.
    EXPECT_GT (audio.getRMSLevel (0, 0, audio.getNumSamples()), 1e-3f);
    for (int i = 0; i < audio.getNumSamples(); ++i)
        ASSERT_TRUE (std::isfinite (audio.getSample (0, i)));

    // A fixed seed repeats the same values on every run, so a failure can be reproduced.
    juce::Random random (9);
    for (auto* parameter : plugin->getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    // Restoring its own state makes the host's view show the values as the plug-in stores
    // them (placed on each parameter's step).
    plugin->setStateInformation (state.getData(), (int) state.getSize());

    auto second = loadPlugin (rate, block);
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());
    // More than 400 of the 554 values away from their defaults shows the state carried the fuzzed
    // values; two default instances would pass the near check too.
    int differentFromDefault = 0;
    for (int i = 0; i < 554; ++i)
    {
        differentFromDefault += second->getParameters()[i]->getValue() != second->getParameters()[i]->getDefaultValue() ? 1 : 0;
        // Compared with the first instance after it reloaded its own state, so both sides hold
        // stepped values.
        EXPECT_NEAR (second->getParameters()[i]->getValue(), plugin->getParameters()[i]->getValue(), 1e-6f)
            << plugin->getParameters()[i]->getName (100);
    }
    EXPECT_GT (differentFromDefault, 400);

    plugin->releaseResources();
    plugin.reset();
    second.reset();
}

TEST (VST3Host, FuzzedStatesRestoreIntoFreshInstancesAtOnce)
{
    juce::ScopedJuceInitialiser_GUI juce;
    constexpr double rate = 48000.0;
    constexpr int block = 128;
    constexpr int ownParameters = 554;
    auto source = loadPlugin (rate, block);
    ASSERT_NE (source, nullptr);
    source->prepareToPlay (rate, block);
    // The output is never checked here; each block only hands the fuzzed values over.
    juce::AudioBuffer<float> buffer (juce::jmax (2, source->getTotalNumOutputChannels()), block);

    for (int round = 0; round < 50; ++round)
    {
        SCOPED_TRACE (round);
        // Every parameter fuzzed from the host; the next block hands the values over.
        juce::Random random (1000 + round);
        // Only the instrument's own 554 parameters are fuzzed; any beyond them keep their values.
        for (int i = 0; i < ownParameters; ++i)
            source->getParameters()[i]->setValueNotifyingHost (random.nextFloat());
        juce::MidiBuffer midi;
        source->processBlock (buffer, midi);
        juce::MemoryBlock state;
        source->getStateInformation (state);

        // A fresh instance reads the state and shows every value straight away, without
        // waiting for the message loop.
        auto fresh = loadPlugin (rate, block);
        ASSERT_NE (fresh, nullptr);
        fresh->setStateInformation (state.getData(), (int) state.getSize());
        std::vector<float> restored;
        for (int i = 0; i < ownParameters; ++i)
            restored.push_back (fresh->getParameters()[i]->getValue());

        // They are the values the source holds once it has read its own state (each placed
        // on its parameter's step), and saving again gives the same state.
        juce::MemoryBlock again;
        fresh->getStateInformation (again);
        // Equal bytes after a load and save show the state survives that cycle unchanged.
        EXPECT_EQ (again, state);
        // The source reloads its own state so that its values are stepped like the fresh
        // instance's before the exact comparison below.
        source->setStateInformation (state.getData(), (int) state.getSize());
        int different = 0;
        for (int i = 0; i < ownParameters; ++i)
            different += restored[(size_t) i] != source->getParameters()[i]->getValue() ? 1 : 0;
        EXPECT_EQ (different, 0);
    }
    source->releaseResources();
}

TEST (VST3Host, ValidatorStyleAbuse)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto plugin = loadPlugin (44100.0, 512);
    ASSERT_NE (plugin, nullptr);
    juce::Random random (17);
    const int ownParameters = 554;

    // Parameters fuzzed at several rates and block sizes, with notes.
    for (double rate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
        for (int block : { 1, 17, 64, 512, 2048 })
        {
            // Each of the 25 rate and block-size pairs gets its own prepare and release, with 12
            // fuzzed blocks in between.
            plugin->prepareToPlay (rate, block);
            juce::AudioBuffer<float> buffer (juce::jmax (2, plugin->getTotalNumOutputChannels()), block);
            for (int b = 0; b < 12; ++b)
            {
                for (int i = 0; i < ownParameters; ++i)
                    plugin->getParameters()[i]->setValue (random.nextFloat());
                juce::MidiBuffer midi;
                // Random channel 1 to 16 and note 0 to 127 at a random offset inside the block;
                // with one-sample blocks the offset is always 0.
                midi.addEvent (juce::MidiMessage::noteOn (1 + random.nextInt (16), random.nextInt (128), (juce::uint8) 100),
                               random.nextInt (block));
                buffer.clear();
                plugin->processBlock (buffer, midi);
                for (int c = 0; c < buffer.getNumChannels(); ++c)
                    for (int i = 0; i < block; ++i)
                        ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << rate << " " << block;
            }
            plugin->releaseResources();
        }

    // The editor opened and closed while audio runs, parameters set from several threads,
    // state saved and restored meanwhile.
    plugin->prepareToPlay (48000.0, 256);
    std::atomic<bool> done { false };
    // Processes 256-sample blocks, each with a new random note at offset 0, until done is set.
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (juce::jmax (2, plugin->getTotalNumOutputChannels()), 256);
        juce::Random r (3);
        while (! done)
        {
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, r.nextInt (128), (juce::uint8) 100), 0);
            plugin->processBlock (buffer, midi);
        }
    });
    std::vector<std::thread> setters;
    for (int t = 0; t < 2; ++t)
        setters.emplace_back ([&, t]
        {
            juce::Random r (t);
            while (! done)
                plugin->getParameters()[r.nextInt (ownParameters)]->setValueNotifyingHost (r.nextFloat());
        });

    // Each round creates and shows the editor, runs the message loop for 50 ms, and saves and
    // restores the state while audio and setters keep running.
    for (int round = 0; round < 5; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->setVisible (true);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        juce::MemoryBlock state;
        plugin->getStateInformation (state);
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        editor.reset();
    }

    // All threads are joined before releaseResources, so none of them calls into the plug-in after
    // that point.
    done = true;
    audio.join();
    for (auto& setter : setters)
        setter.join();
    plugin->releaseResources();
}
