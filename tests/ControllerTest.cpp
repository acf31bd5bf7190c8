/*
 * Tests the controller map and MIDI program changes. Learning binds the last controller number a
 * block received to a parameter id. Later blocks then set every parameter mapped to an incoming
 * controller. The map round-trips through XML and files, with odd input skipped. Program changes
 * pick a kit from the MIDI folder by its place in a natural-order listing. By these tests'
 * expectations, the fixture's folder holds "1 Deep", "2 Dry" and "10 Wide" kits, with C_Cutoff at
 * 100, 200 and 300.
 */
#include "ProgramChangeFixture.h"
#include "TestHelpers.h"

#include "engine/ProgramChangeManager.h"
#include "presets/PresetsManager.h"

using namespace testing_helpers;
using torvanel::PresetsManager;

namespace
{
// Running a block that carries the controller, with value 0 on channel 1, is what makes the mapper
// record it as last received, so the assign that follows picks up this number.
void learn (TorvanelAudioProcessor& processor, int controller, const juce::String& parameterId)
{
    runBlock (processor, controllers ({ { 1, controller, 0 } }));
    processor.ccMapper.assignLastController (parameterId);
}
} // namespace

TEST (Controllers, MappedControllersMoveParametersAlongTheirRange)
{
    TorvanelAudioProcessor processor;
    processor.prepareToPlay (48000, 64);
    learn (processor, 7, "Output_Amplitude");
    // C_Cutoff and D_Cutoff both learn controller 74, so one controller drives two parameters.
    learn (processor, 74, "C_Cutoff");
    learn (processor, 74, "D_Cutoff");

    // The 74 arrives on channel 16, yet both cutoffs move, so mapping ignores the channel. Value
    // 64 normalises to 64/127 ≈ 0.504, which is about -18.06 on the amplitude's scale. Value 127
    // normalises to 1, the top of the cutoff range at 18000.
    runBlock (processor, controllers ({ { 1, 7, 64 }, { 16, 74, 127 } }));
    EXPECT_NEAR (processor.parameters.getParameter ("Output_Amplitude")->getValue(), 64.0f / 127.0f, 1e-4f);
    EXPECT_NEAR (getParameter (processor, "Output_Amplitude"), -18.06f, 0.05f);
    EXPECT_FLOAT_EQ (getParameter (processor, "C_Cutoff"), 18000.0f);
    EXPECT_FLOAT_EQ (getParameter (processor, "D_Cutoff"), 18000.0f);

    // The last value of a block wins; controller 123 is not a controller for the map.
    learn (processor, 1, "E_Resonance");
    // Controller 1 comes twice in one block, 10 then 90, and only 90 remains (90/127 ≈ 0.709). The
    // trailing 123 does not replace 1 as the last received controller.
    runBlock (processor, controllers ({ { 1, 1, 10 }, { 3, 1, 90 }, { 1, 123, 0 } }));
    EXPECT_NEAR (processor.parameters.getParameter ("E_Resonance")->getValue(), 90.0f / 127.0f, 1e-3f);
    EXPECT_EQ (processor.ccMapper.getLastReceivedController(), 1);

    // A block holding only controller 123 still leaves 1 as the last received number.
    runBlock (processor, controllers ({ { 1, 123, 0 } }));
    EXPECT_EQ (processor.ccMapper.getLastReceivedController(), 1);
}

TEST (Controllers, LearningKeepsOneEntryPerParameter)
{
    TorvanelAudioProcessor processor;
    processor.prepareToPlay (48000, 64);
    // Assigning before any controller has arrived stores the entry with -1.
    processor.ccMapper.assignLastController ("A_Drive");
    EXPECT_EQ (processor.ccMapper.getMappedController ("A_Drive"), -1); // nothing received yet

    learn (processor, 21, "A_Drive");
    // Relearning with 20 replaces the 21 entry rather than adding a second child.
    learn (processor, 20, "A_Drive");
    EXPECT_EQ (processor.ccMapper.getMapTree().getNumChildren(), 1);
    EXPECT_EQ (processor.ccMapper.getMappedController ("A_Drive"), 20);

    const float before = processor.parameters.getParameter ("A_Drive")->getValue();
    // The old number 21 no longer moves A_Drive.
    runBlock (processor, controllers ({ { 1, 21, 100 } }));
    EXPECT_EQ (processor.parameters.getParameter ("A_Drive")->getValue(), before);

    processor.ccMapper.clearMapping ("A_Drive");
    // A second clear finds nothing to remove and does no harm.
    processor.ccMapper.clearMapping ("A_Drive");
    EXPECT_EQ (processor.ccMapper.getMapTree().getNumChildren(), 0);
    // After the clear, 20 no longer moves A_Drive either.
    runBlock (processor, controllers ({ { 1, 20, 100 } }));
    EXPECT_EQ (processor.parameters.getParameter ("A_Drive")->getValue(), before);
}

TEST (Controllers, MapXmlAndFiles)
{
    TorvanelAudioProcessor processor;
    processor.prepareToPlay (48000, 64);
    learn (processor, 74, "C_Cutoff");
    learn (processor, 7, "Output_Amplitude");

    auto xml = processor.ccMapper.createMapXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Torvanel_MIDI_MAP");
    ASSERT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "C_Cutoff");
    // Each child is named after its parameter id, and the controller number is kept in the "cc"
    // attribute.
    EXPECT_EQ (xml->getChildElement (0)->getIntAttribute ("cc"), 74);
    EXPECT_EQ (xml->getChildElement (1)->getTagName(), "Output_Amplitude");

    const auto file = juce::File::createTempFile ("mpcc");
    ASSERT_TRUE (processor.ccMapper.saveMapToFile (file).wasOk());
    // The file starts with a UTF-8 XML declaration followed by a CRLF line ending.
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));

    TorvanelAudioProcessor other;
    // The other instance loads the file without being prepared, and its map tree matches the
    // source's.
    ASSERT_TRUE (other.ccMapper.loadMapFromFile (file).wasOk());
    EXPECT_TRUE (other.ccMapper.getMapTree().isEquivalentTo (processor.ccMapper.getMapTree()));

    // A differently named root is ignored, one differing only in case is taken; junk changes nothing.
    other.ccMapper.loadMapFromXml (juce::XmlElement ("Other_MAP"));
    EXPECT_EQ (other.ccMapper.getMapTree().getNumChildren(), 2);
    file.replaceWithText ("\x01\x02 not xml");
    // A file that does not parse makes the load fail and leaves both entries.
    EXPECT_TRUE (other.ccMapper.loadMapFromFile (file).failed());
    EXPECT_EQ (other.ccMapper.getMapTree().getNumChildren(), 2);
    other.ccMapper.loadMapFromXml (juce::XmlElement ("TORVANEL_midi_map"));
    // A root matching in all but case is loaded. Its lack of children empties the map, so a load
    // replaces the map rather than adding to it.
    EXPECT_EQ (other.ccMapper.getMapTree().getNumChildren(), 0);

    // Entries naming no parameter, or with junk numbers, are skipped without harm.
    auto odd = juce::parseXML ("<Torvanel_MIDI_MAP><Nope cc=\"5\"/><B_Pan cc=\"x\"/><B_Level cc=\"5\"/></Torvanel_MIDI_MAP>");
    // "Nope" names no parameter and B_Pan's cc is not a number, so only B_Level on controller 5
    // stays.
    other.ccMapper.loadMapFromXml (*odd);
    // The instance is prepared before a block runs on it.
    other.prepareToPlay (48000, 64);
    runBlock (other, controllers ({ { 1, 5, 127 } }));
    // Value 127 normalises to 1, which sets B_Level to 12.0.
    EXPECT_FLOAT_EQ (getParameter (other, "B_Level"), 12.0f);
    file.deleteFile();
}

TEST_F (ProgramChange, NaturalOrderOfTheMidiFolder)
{
    const auto names = torvanel::ProgramChangeManager::scanMidiPresetsFolder();
    // The order is natural: "10 Wide" follows "2 Dry", though it sorts first as plain text. Index
    // 2 gives the third name, while 3 and -1 fall outside the list and give an empty File.
    EXPECT_EQ (names, juce::StringArray ({ "1 Deep.tvp", "2 Dry.tvp", "10 Wide.tvp" }));
    EXPECT_EQ (torvanel::ProgramChangeManager::getPresetFileForMIDIProgramChange (names, 2).getFileName(), "10 Wide.tvp");
    EXPECT_EQ (torvanel::ProgramChangeManager::getPresetFileForMIDIProgramChange (names, 3), juce::File());
    EXPECT_EQ (torvanel::ProgramChangeManager::getPresetFileForMIDIProgramChange (names, -1), juce::File());

    // Only regular files take a number: a link to a kit does, a link to nothing does not.
    const auto folder = PresetsManager::midiFolder();
    ASSERT_TRUE (folder.getChildFile ("10 Wide.tvp").createSymbolicLink (folder.getChildFile ("3 Linked.tvp"), true));
    ASSERT_TRUE (folder.getChildFile ("missing.tvp").createSymbolicLink (folder.getChildFile ("0 Dangling.tvp"), true));
    // A directory named like a kit is not listed either.
    folder.getChildFile ("4 Folder.tvp").createDirectory();
    EXPECT_EQ (torvanel::ProgramChangeManager::scanMidiPresetsFolder(),
               juce::StringArray ({ "1 Deep.tvp", "2 Dry.tvp", "3 Linked.tvp", "10 Wide.tvp" }));

    PresetsManager::midiFolder().deleteRecursively();
    // With the folder gone, the scan gives an empty list.
    EXPECT_TRUE (torvanel::ProgramChangeManager::scanMidiPresetsFolder().isEmpty());
}

TEST_F (ProgramChange, WithoutEditorTheBlockLoadsTheKit)
{
    struct Case
    {
        // The pairs are (channel, program). A negative expectedCutoff and a null expectedSound
        // both mean the value must stay as it was.
        std::vector<std::pair<int, int>> changes;
        float expectedCutoff;
        const char* expectedSound;
    };
    const Case cases[] = {
        { { { 1, 0 } }, 100.0f, "1 Deep sound" },
        { { { 10, 1 } }, 200.0f, "2 Dry sound" },
        { { { 1, 2 } }, 300.0f, "10 Wide sound" },
        { { { 1, 0 }, { 5, 2 } }, 300.0f, "10 Wide sound" },
        { { { 1, 3 } }, -1.0f, nullptr }, // beyond the list: nothing changes
    };
    for (const auto& c : cases)
    {
        // Each case gets a fresh processor, so no kit carries over from the case before.
        TorvanelAudioProcessor processor;
        processor.prepareToPlay (48000, 64);
        const auto kitName = processor.currentKitName;
        const float cutoffBefore = getParameter (processor, "C_Cutoff");
        const auto soundBefore = processor.partSoundNames[0];
        runBlock (processor, programChanges (c.changes));
        // The block itself sets the parameters; the names follow on the message thread.
        EXPECT_NEAR (getParameter (processor, "C_Cutoff"), c.expectedCutoff < 0 ? cutoffBefore : c.expectedCutoff, 0.5f);
        // finishProgramChange brings the part names and the state tree's sound name in line with
        // what the block applied.
        processor.finishProgramChange();
        EXPECT_NEAR (getParameter (processor, "C_Cutoff"), c.expectedCutoff < 0 ? cutoffBefore : c.expectedCutoff, 0.5f);
        EXPECT_EQ (processor.partSoundNames[0], c.expectedSound != nullptr ? juce::String (c.expectedSound) : soundBefore);
        EXPECT_EQ (processor.parameters.state.getProperty ("C_Sound_Name").toString(),
                   c.expectedSound != nullptr ? juce::String (c.expectedSound) : soundBefore);
        // Afterwards the kit name is unchanged, no change is pending and the processor is not left
        // suspended.
        EXPECT_EQ (processor.currentKitName, kitName);
        EXPECT_FALSE (processor.pendingProgramChange.load());
        EXPECT_FALSE (processor.isSuspended());
    }
}

TEST_F (ProgramChange, WithoutEditorTheKitsReadAtConstructionAreApplied)
{
    TorvanelAudioProcessor processor;
    processor.prepareToPlay (48000, 64);

    // The block uses what was read when the instrument was made: later edits to the files,
    // or their removal, wait for the next instance (as does the list of files itself).
    writeKit ("1 Deep", 150.0f);
    PresetsManager::midiFolder().getChildFile ("2 Dry.tvp").deleteFile();
    runBlock (processor, programChanges ({ { 1, 1 } }));
    EXPECT_NEAR (getParameter (processor, "C_Cutoff"), 200.0f, 0.5f);
    runBlock (processor, programChanges ({ { 1, 0 } }));
    EXPECT_NEAR (getParameter (processor, "C_Cutoff"), 100.0f, 0.5f);

    // Every parameter is exactly what loading the same kit file gives.
    TorvanelAudioProcessor reference;
    // The reference loads the file directly. Every parameter must then match exactly, not within a
    // tolerance.
    PresetsManager::loadPreset (PresetsManager::midiFolder().getChildFile ("10 Wide.tvp"), reference.parameters);
    runBlock (processor, programChanges ({ { 1, 2 } }));
    for (int i = 0; i < processor.getParameters().size(); ++i)
        EXPECT_EQ (processor.getParameters()[i]->getValue(), reference.getParameters()[i]->getValue()) << i;

    // The message thread finishes the change by itself: names, and the state tree with the
    // kit's properties and every current value.
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    while (processor.partSoundNames[0] != "10 Wide sound" && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (processor.partSoundNames[0], "10 Wide sound");
    EXPECT_EQ (processor.parameters.state.getProperty ("C_Sound_Name").toString(), "10 Wide sound");
    // copyState holds the current values. The C_Cutoff child carries 300, the "10 Wide" kit's
    // cutoff.
    const auto cutoff = processor.parameters.copyState().getChildWithProperty ("id", "C_Cutoff");
    EXPECT_NEAR ((float) cutoff.getProperty ("value"), 300.0f, 0.5f);
}
