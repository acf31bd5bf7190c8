#include "TestHelpers.h"

#include <map>
#include <set>
#include <thread>

using namespace testing_helpers;

TEST (Controllers, MapEditsWhileAnotherThreadProcessesControllers)
{
    TorvanelAudioProcessor processor;
    processor.prepareToPlay (48000, 32);
    std::atomic<bool> done { false };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 32);
        juce::Random random (1);
        while (! done.load())
        {
            auto midi = controllers ({ { 1 + random.nextInt (16), random.nextInt (128), random.nextInt (128) },
                                       { 1, 74, random.nextInt (128) } });
            processor.processBlock (buffer, midi);
        }
    });

    juce::Random random (2);
    for (int i = 0; i < 3000; ++i)
    {
        const auto id = TorvanelAudioProcessor::createParamUID ("Cutoff", random.nextInt (12), 1).getParamID();
        switch (random.nextInt (3))
        {
            case 0: processor.ccMapper.assignLastController (id); break;
            case 1: processor.ccMapper.clearMapping (id); break;
            default:
            {
                juce::XmlElement map ("Torvanel_MIDI_MAP");
                map.createNewChildElement (id)->setAttribute ("cc", 74);
                processor.ccMapper.loadMapFromXml (map);
            }
        }
    }
    done = true;
    audio.join();

    // The map holds only what the writers put there: Cutoff entries, each once, with a
    // controller number or none.
    std::set<juce::String> mapped;
    for (const auto& entry : processor.ccMapper.getMapTree())
    {
        const auto id = entry.getType().toString();
        EXPECT_TRUE (id.endsWith ("_Cutoff")) << id;
        EXPECT_TRUE (mapped.insert (id).second) << id << " is mapped twice";
        // -1: learnt before the audio thread had seen any controller.
        EXPECT_GE (processor.ccMapper.getMappedController (id), -1) << id;
        EXPECT_LT (processor.ccMapper.getMappedController (id), 128) << id;
    }

    // The audio thread's view is the map's last state: every controller moves exactly the
    // parameters the map gives it, and nothing moves the unmapped ones.
    std::map<juce::String, float> unmapped;
    for (int part = 0; part < 12; ++part)
    {
        const auto id = TorvanelAudioProcessor::createParamUID ("Cutoff", part, 1).getParamID();
        if (mapped.count (id) == 0)
            unmapped[id] = processor.parameters.getParameter (id)->getValue();
    }
    for (int controller = 0; controller < 128; ++controller)
    {
        if (controller == 123)
            continue; // all notes off never drives a parameter
        juce::AudioBuffer<float> buffer (2, 32);
        for (const int value : { 127, 0 })
        {
            auto midi = controllers ({ { 1, controller, value } });
            processor.processBlock (buffer, midi);
        }
        for (const auto& id : mapped)
            if (processor.ccMapper.getMappedController (id) == controller)
                EXPECT_EQ (processor.parameters.getParameter (id)->getValue(), 0.0f) << id;
    }
    for (const auto& [id, value] : unmapped)
        EXPECT_EQ (processor.parameters.getParameter (id)->getValue(), value) << id;
}

