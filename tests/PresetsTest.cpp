/*
 * Checks the preset layer: where the user preset folder and settings file live, the kit file
 * format, the rules for reading a kit, rejection of unreadable files, the user default kit used at
 * start-up, and how single-part sound presets map onto one part's parameters. Kits go through
 * PresetsManager's savePreset and loadPreset on the processor's parameter state. Sound presets go
 * through SoundPreset's createFromPart and applyToPart on one part. The fixture deletes the user
 * preset folder before and after each test, because constructing a processor reads from that
 * folder and creates it.
 */
#include "TestHelpers.h"

#include "engine/SettingsFile.h"
#include "presets/PresetsManager.h"
#include "presets/SoundPreset.h"

using namespace testing_helpers;
using torvanel::PresetsManager;

namespace
{
// Every test starts and ends with no user preset folder.
class Presets : public ::testing::Test
{
protected:
    void SetUp() override { PresetsManager::presetsFolder().deleteRecursively(); }
    void TearDown() override { PresetsManager::presetsFolder().deleteRecursively(); }
};

// With a fixed seed, every parameter gets a reproducible normalised value. This gives save and
// reload tests a state far from the defaults.
void randomizeAll (TorvanelAudioProcessor& processor, int seed)
{
    juce::Random random (seed);
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
}
} // namespace

TEST_F (Presets, FolderTreeUnderTheHomeFolder)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    EXPECT_TRUE (juce::File (PresetsManager::presetsFolderPath()).isAChildOf (home));
    EXPECT_TRUE (PresetsManager::presetsFolderPath().endsWith ("Audio/Presets/Pelgrin/Torvanel_1_3"));
    EXPECT_EQ (PresetsManager::getDefaultPresetFile().getFileName(), "User_Default.tvp");
    EXPECT_EQ (PresetsManager::getDefaultPresetFile().getParentDirectory(), PresetsManager::presetsFolder());

    // SetUp deleted the folders, so only the processor constructor can have created them here.
    TorvanelAudioProcessor processor;
    EXPECT_TRUE (PresetsManager::presetsFolder().isDirectory());
    EXPECT_TRUE (PresetsManager::midiFolder().isDirectory());
}

TEST_F (Presets, SavedKitFileFormatAndReload)
{
    TorvanelAudioProcessor source;
    randomizeAll (source, 11);
    source.parameters.state.setProperty ("Kit_Name", "Saved_Kit", nullptr);
    const auto file = scratchFile ("kit.tvp");
    // The state carries a Kit_Name property, and the test checks that the property survives the
    // round trip together with every parameter value.
    ASSERT_TRUE (PresetsManager::savePreset (source.parameters.copyState(), file).wasOk());

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE (text.contains ("\r\n"));
    // Each line break in the written kit is CRLF: once every CRLF is removed, no bare LF may
    // remain.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));

    TorvanelAudioProcessor target;
    ASSERT_TRUE (PresetsManager::loadPreset (file, target.parameters).wasOk());
    EXPECT_EQ (allValues (target), allValues (source));
    EXPECT_EQ (target.parameters.state.getProperty ("Kit_Name").toString(), "Saved_Kit");
}

TEST_F (Presets, ReadingRules)
{
    TorvanelAudioProcessor processor;
    setParameter (processor, "C_Carrier_Note", 60.0f);
    setParameter (processor, "D_Carrier_Note", 61.0f);
    setParameter (processor, "polyphony", 2.0f);

    const auto file = scratchFile ("rules.tvp");
    // The root tag is not Torvanel, and the lines end in LF, yet the file still loads. Root
    // attributes are copied into the state.
    file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<AnotherRoot Kit_Name=\"Rules\" C_Sound_Name=\"Thump\">\n"
                          "  <PARAM id=\"C_Carrier_Note\"/>\n"
                          "  <PARAM id=\"E_Cutoff\" value=\"1234\"/>\n"
                          "  <PARAM id=\"No_Such_Parameter\" value=\"5\"/>\n"
                          "</AnotherRoot>\n");
    ASSERT_TRUE (PresetsManager::loadPreset (file, processor.parameters).wasOk());
    // A PARAM with no value resets to its default of 36. A parameter with no PARAM element, such
    // as D_Carrier_Note or polyphony, keeps its earlier value. An unknown id is ignored without
    // failing the load.
    EXPECT_FLOAT_EQ (getParameter (processor, "C_Carrier_Note"), 36.0f); // no value: default
    EXPECT_FLOAT_EQ (getParameter (processor, "D_Carrier_Note"), 61.0f); // no element: kept
    EXPECT_NEAR (getParameter (processor, "E_Cutoff"), 1234.0f, 0.1f);
    EXPECT_FLOAT_EQ (getParameter (processor, "polyphony"), 2.0f);
    EXPECT_EQ (processor.parameters.state.getProperty ("C_Sound_Name").toString(), "Thump");
}

TEST_F (Presets, AKitStartingWithAByteOrderMarkLoads)
{
    TorvanelAudioProcessor processor;
    const auto file = scratchFile ("marked.tvp");
    // The text starts with a UTF-8 byte order mark before the XML declaration, and loading must
    // skip past it.
    const std::string text = "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<Torvanel Kit_Name=\"Marked\"><PARAM id=\"E_Cutoff\" value=\"1234\"/></Torvanel>\n";
    file.replaceWithData (text.data(), text.size());
    ASSERT_TRUE (PresetsManager::loadPreset (file, processor.parameters).wasOk());
    EXPECT_NEAR (getParameter (processor, "E_Cutoff"), 1234.0f, 0.1f);
    EXPECT_EQ (processor.parameters.state.getProperty ("Kit_Name").toString(), "Marked");
}

TEST_F (Presets, UnreadableKitFilesFailAndChangeNothing)
{
    TorvanelAudioProcessor processor;
    setParameter (processor, "C_Cutoff", 500.0f);
    const auto before = allValues (processor);

    juce::MemoryBlock binary (2048);
    juce::Random (4).fillBitsRandomly (binary.getData(), binary.getSize());
    const auto binaryFile = scratchFile ("binary.tvp");
    binaryFile.replaceWithData (binary.getData(), binary.getSize());
    const auto empty = scratchFile ("empty.tvp");
    empty.replaceWithText ("");
    const auto truncated = scratchFile ("truncated.tvp");
    // The text is cut off inside an attribute name, so it is not well-formed XML.
    truncated.replaceWithText ("<?xml version=\"1.0\"?>\n<Torvanel Kit_Name=\"x\"><PARAM id=\"C_Cutoff\" val");
    const auto folder = scratchFile ("folder.tvp");
    folder.createDirectory();
    const auto huge = scratchFile ("huge.tvp");
    {
        juce::FileOutputStream out (huge);
        // FileOutputStream appends to an existing file, so the stream is rewound and truncated to
        // start empty.
        out.setPosition (0);
        out.truncate();
        out.writeText ("<?xml version=\"1.0\"?><Torvanel>", false, false, nullptr);
        // The file is well-formed: 17 blocks of 1 MiB of spaces between the root tags, about 17.8
        // MB in all. Its rejection therefore comes from its size.
        const std::string padding (1 << 20, ' ');
        for (int i = 0; i < 17; ++i)
            out.write (padding.data(), padding.size());
        out.writeText ("</Torvanel>", false, false, nullptr);
    }

    // The six cases are missing, binary, empty, truncated, a folder and oversized. All fail with
    // the same message and leave every parameter as it was.
    for (const auto& file : { scratchFile ("missing.tvp"), binaryFile, empty, truncated, folder, huge })
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        const auto result = PresetsManager::loadPreset (file, processor.parameters);
        EXPECT_TRUE (result.failed()) << file.getFileName();
        EXPECT_EQ (result.getErrorMessage(), "Invalid preset file supplied, could not load preset.");
        EXPECT_EQ (allValues (processor), before);
    }
    // Removes the large scratch file so that it does not stay on disk after the test.
    huge.deleteFile();
}

TEST_F (Presets, SaveFailures)
{
    // An empty ValueTree is refused before anything is written.
    EXPECT_EQ (PresetsManager::savePreset ({}, scratchFile ("x.tvp")).getErrorMessage(),
               "Invalid preset data supplied, failed to save preset.");

    // A file where a folder should be makes the write fail.
    const auto blocker = scratchFile ("blocker");
    // A plain file occupies the place of the parent folder, so the child path cannot be created.
    blocker.replaceWithText ("not a folder");
    TorvanelAudioProcessor processor;
    EXPECT_EQ (PresetsManager::savePreset (processor.parameters.copyState(), blocker.getChildFile ("kit.tvp"))
                   .getErrorMessage(),
               "Could not write preset to file.");
}

TEST_F (Presets, StartingKitIsTheUserDefaultWhenItExists)
{
    {
        TorvanelAudioProcessor first;
        // SetUp removed the folder, so there is no default kit and the processor starts with no
        // kit path.
        EXPECT_EQ (first.currentKitPath, "");
        setParameter (first, "G_Resonance", 42.0f);
        first.parameters.state.setProperty ("Kit_Name", "Something", nullptr);
        first.parameters.state.setProperty ("G_Sound_Name", "Snappy", nullptr);
        ASSERT_TRUE (PresetsManager::savePreset (first.parameters.copyState(),
                                                 PresetsManager::getDefaultPresetFile()).wasOk());
    }

    TorvanelAudioProcessor second;
    // The second processor loads the saved default at construction. The kit is renamed
    // User_Default, whatever Kit_Name was saved. Its parameters and sound names come from the
    // file: G_Sound_Name fills slot 7.
    EXPECT_EQ (second.currentKitName, "User_Default");
    EXPECT_EQ (second.currentKitPath, PresetsManager::getDefaultPresetFile().getFullPathName());
    EXPECT_EQ (second.parameters.state.getProperty ("Kit_Name").toString(), "User_Default");
    EXPECT_NEAR (getParameter (second, "G_Resonance"), 42.0f, 0.05f);
    EXPECT_EQ (second.partSoundNames[7], "Snappy");
    EXPECT_EQ (second.partSoundNames[0], "KICK_Dust"); // carried by the starting kit that was saved

    // A folder named like the default kit is not taken for it.
    PresetsManager::getDefaultPresetFile().deleteFile();
    // A directory with the default kit's name must be ignored, leaving the processor with no kit
    // path.
    PresetsManager::getDefaultPresetFile().createDirectory();
    TorvanelAudioProcessor third;
    EXPECT_NE (third.currentKitName, "User_Default");
    EXPECT_EQ (third.currentKitPath, "");
}

TEST_F (Presets, SettingsFileLivesInTheMakerFolder)
{
    const auto file = torvanel::SettingsFile::location();
    EXPECT_EQ (file.getFileName(), "Torvanel.prefs");
    EXPECT_EQ (file.getParentDirectory().getFileName(), "Pelgrin");
    EXPECT_TRUE (file.isAChildOf (juce::File::getSpecialLocation (juce::File::userHomeDirectory)));

    {
        TorvanelAudioProcessor processor;
        // The processor is scoped so that it is destroyed before the checks. The file must exist
        // by then, with juce's PROPERTIES root, and a new processor reads the width back.
        processor.settings->setValue ("editor_width", 1000);
    }
    EXPECT_TRUE (file.existsAsFile());
    auto xml = juce::XmlDocument::parse (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "PROPERTIES");
    TorvanelAudioProcessor reopened;
    EXPECT_EQ (reopened.settings->getIntValue ("editor_width"), 1000);
    // The fixture clears only the preset folder, so the settings file is removed here.
    file.deleteFile();
}

TEST_F (Presets, SoundPresetMeaning)
{
    TorvanelAudioProcessor processor;
    setParameter (processor, partParam (3, "Tuned_Mode"), 1.0f);
    setParameter (processor, partParam (3, "Carrier_Note"), 70.0f);
    setParameter (processor, partParam (3, "oscillator_feedback_mode"), 1.0f);
    setParameter (processor, partParam (3, "Trigger_Probability"), 40.0f);
    setParameter (processor, partParam (3, "Pan"), 30.0f);

    // Attribute values are normalised. Level 1.0 gives +12 dB and Cutoff_Prob 0.75 gives 0.5.
    // Carrier_Note is ignored without use_tuned_mode, so both tuned settings keep their earlier
    // values. The feedback mode falls back to 0 with no use_feed_mode. Trigger probability and pan
    // are not part of a sound, so they stay as they were.
    auto sound = juce::parseXML ("<torvanel_sound Cutoff=\"0.5\" Cutoff_Prob=\"0.75\" Level=\"1.0\" "
                                 "Carrier_Note=\"0.2834645807743073\" Sound_Name=\"Test\"/>");
    ASSERT_TRUE (torvanel::SoundPreset::applyToPart (sound.get(), 3, processor.parameters, processor.partSoundNames, false));
    EXPECT_EQ (processor.partSoundNames[3], "Test");
    EXPECT_FLOAT_EQ (getParameter (processor, partParam (3, "Level")), 12.0f);
    EXPECT_NEAR (getParameter (processor, partParam (3, "Cutoff_Prob")), 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ (getParameter (processor, partParam (3, "Tuned_Mode")), 1.0f);      // no use_tuned_mode: kept
    EXPECT_FLOAT_EQ (getParameter (processor, partParam (3, "Carrier_Note")), 70.0f);   // kept
    EXPECT_FLOAT_EQ (getParameter (processor, partParam (3, "oscillator_feedback_mode")), 0.0f); // MODE 1
    EXPECT_FLOAT_EQ (getParameter (processor, partParam (3, "Trigger_Probability")), 40.0f);
    EXPECT_FLOAT_EQ (getParameter (processor, partParam (3, "Pan")), 30.0f);

    // The tag is matched in any letter case. With use_tuned_mode set, Tuned_Mode and Carrier_Note
    // are both applied, giving 36. A missing Sound_Name clears the part's name.
    auto tuned = juce::parseXML ("<TORVANEL_SOUND use_tuned_mode=\"1\" Tuned_Mode=\"0.0\" "
                                 "Carrier_Note=\"0.2834645807743073\" Carrier_Note_Prob=\"0.5\"/>");
    torvanel::SoundPreset::applyToPart (tuned.get(), 3, processor.parameters, processor.partSoundNames, false);
    EXPECT_FLOAT_EQ (getParameter (processor, partParam (3, "Tuned_Mode")), 0.0f);
    EXPECT_FLOAT_EQ (getParameter (processor, partParam (3, "Carrier_Note")), 36.0f);
    EXPECT_EQ (processor.partSoundNames[3], "");

    const auto before = allValues (processor);
    auto other = juce::parseXML ("<SOMETHING_ELSE Cutoff=\"0.1\" Sound_Name=\"No\"/>");
    // A different tag or a null element returns false and changes no parameter.
    EXPECT_FALSE (torvanel::SoundPreset::applyToPart (other.get(), 3, processor.parameters, processor.partSoundNames, false));
    EXPECT_FALSE (torvanel::SoundPreset::applyToPart (nullptr, 3, processor.parameters, processor.partSoundNames, false));
    EXPECT_EQ (allValues (processor), before);
}

TEST_F (Presets, SoundWrittenFromAPartReloadsExactly)
{
    TorvanelAudioProcessor source;
    randomizeAll (source, 21);
    // A written sound always records both mode flags, so applying it reproduces the tuned and
    // feedback settings.
    auto element = torvanel::SoundPreset::createFromPart (5, source.parameters, "Made");
    EXPECT_EQ (element->getStringAttribute ("use_tuned_mode"), "1");
    EXPECT_EQ (element->getStringAttribute ("use_feed_mode"), "1");

    auto reparsed = juce::parseXML (element->toString());
    TorvanelAudioProcessor target;
    torvanel::SoundPreset::applyToPart (reparsed.get(), 9, target.parameters, target.partSoundNames, false);

    const char* excluded[] = { "Trigger_Probability", "Velocity_Random_Amount", "Pan", "Solo", "Mute" };
    // Each part owns 46 consecutive parameters, so part p's i-th parameter is at index p * 46 + i.
    // Part 5's ids start with F_, and stripping that prefix gives the base name. The excluded
    // names are not carried by a sound. Every other value must match exactly in normalised form.
    for (int i = 0; i < 46; ++i)
    {
        auto* from = dynamic_cast<juce::RangedAudioParameter*> (source.getParameters()[5 * 46 + i]);
        auto* to = dynamic_cast<juce::RangedAudioParameter*> (target.getParameters()[9 * 46 + i]);
        const auto base = from->getParameterID().fromFirstOccurrenceOf ("F_", false, false);
        if (std::find_if (std::begin (excluded), std::end (excluded), [&] (auto* e) { return base == e; }) != std::end (excluded))
            continue;
        EXPECT_EQ (to->getValue(), from->getValue()) << base;
    }
    EXPECT_EQ (target.partSoundNames[9], "Made");
}
