/*
 * Checks the processor's saved state. getStateInformation writes JUCE's binary XML blob, and
 * setStateInformation must bring the parameters, kit name, per-part sound names, multi-out switch
 * and controller map into another instance. The local helpers save to and restore from a
 * MemoryBlock, and convert between blobs and XmlElement so that a test can edit a saved state
 * before restoring it. Kit text is loaded through PresetsManager the way the editor loads it. The
 * tests cover the blob's layout and element order, missing, odd and malformed input, kit files
 * carrying the blob's own elements, byte-identical re-saving, and the size limit set by
 * pgrn::SafeXml::maxBytes.
 */
#include "TestHelpers.h"

#include "pgrn/presets/SafeXml.h"
#include "presets/PresetsManager.h"

using namespace testing_helpers;

namespace
{
// Returns the processor's state as the host would receive it.
juce::MemoryBlock saveState (TorvanelAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restore (TorvanelAudioProcessor& processor, const juce::MemoryBlock& block)
{
    // Hands the whole block back as a host would, with the size narrowed to int as the processor's
    // call requires.
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

juce::MemoryBlock toBlob (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    // Frames the XML the way getStateInformation's output is framed, so a hand-edited XmlElement
    // can be restored like a real blob.
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

std::unique_ptr<juce::XmlElement> toXml (const juce::MemoryBlock& block)
{
    // Returns null when the block is not a readable blob; the tests that edit the result first
    // check it or know the blob came from a save.
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

// A kit file with the given text, loaded into the processor the way the editor loads one.
void loadKitText (TorvanelAudioProcessor& processor, const juce::String& text)
{
    const auto file = juce::File::createTempFile ("tvp");
    file.replaceWithText (text);
    // A failing ASSERT here only returns from this helper, so the calling test goes on running
    // after reporting the failure.
    ASSERT_TRUE (torvanel::PresetsManager::loadPreset (file, processor.parameters).wasOk());
    file.deleteFile();
}
} // namespace

// Random values on every parameter plus non-default extras must all reach a fresh instance through
// one blob; the second half shows that a blob without the map element leaves the target's own map
// alone.
TEST (PluginState, RoundTripIntoAFreshInstance)
{
    TorvanelAudioProcessor source;
    // A fixed seed keeps the random parameter values the same on every run.
    juce::Random random (3);
    for (auto* parameter : source.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
    source.multiOutEnabled = true;
    source.currentKitName = "My Kit";
    for (int part = 0; part < 12; ++part)
        source.partSoundNames.set (part, "Sound " + juce::String (part));
    juce::XmlElement map ("Torvanel_MIDI_MAP");
    map.createNewChildElement ("C_Cutoff")->setAttribute ("cc", 74);
    map.createNewChildElement ("Output_Amplitude")->setAttribute ("cc", 7);
    source.ccMapper.loadMapFromXml (map);

    const auto blob = saveState (source);
    TorvanelAudioProcessor target;
    restore (target, blob);

    const auto expected = allValues (source);
    const auto actual = allValues (target);
    ASSERT_EQ (expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR (actual[i], expected[i], 1e-6f) << source.getParameters()[(int) i]->getName (100);

    EXPECT_TRUE (target.multiOutEnabled);
    EXPECT_EQ (target.currentKitName, "My Kit");
    EXPECT_EQ (target.partSoundNames, source.partSoundNames);
    EXPECT_TRUE (target.ccMapper.getMapTree().isEquivalentTo (source.ccMapper.getMapTree()));
    EXPECT_EQ (target.ccMapper.getMappedController ("C_Cutoff"), 74);

    // Each added element is optional: a blob without the map keeps the current one.
    auto xml = toXml (blob);
    xml->removeChildElement (xml->getChildByName ("Torvanel_MIDI_MAP"), true);
    TorvanelAudioProcessor third;
    // The map is first loaded under a lower-case root and then replaced by the D_Cutoff map, which
    // is the one the restore must keep.
    third.ccMapper.loadMapFromXml (juce::XmlElement ("torvanel_midi_map"));
    juce::XmlElement keep ("Torvanel_MIDI_MAP");
    keep.createNewChildElement ("D_Cutoff")->setAttribute ("cc", 1);
    third.ccMapper.loadMapFromXml (keep);
    restore (third, toBlob (*xml));
    // D_Cutoff is still on controller 1 only because the restored blob had no map element to
    // replace it.
    EXPECT_EQ (third.ccMapper.getMappedController ("D_Cutoff"), 1);
}

TEST (PluginState, BlobLayoutAndElementOrder)
{
    TorvanelAudioProcessor processor;
    processor.currentKitName = "Kit A";
    const auto blob = saveState (processor);
    ASSERT_GT (blob.getSize(), 9u);
    const auto* bytes = static_cast<const uint8_t*> (blob.getData());
    EXPECT_EQ (juce::String::fromUTF8 ((const char*) bytes, 4), "VC2!");
    // JUCE's binary XML is a 4-byte magic, a 4-byte little-endian length, then the text with its
    // terminating null, so the length field is the blob size minus 4 + 4 + 1 = 9.
    EXPECT_EQ ((size_t) juce::ByteOrder::littleEndianInt (bytes + 4), blob.getSize() - 9);

    auto xml = toXml (blob);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Torvanel");
    EXPECT_EQ (xml->getStringAttribute ("Kit_Name"), "Kit A");

    // Collects every non-PARAM child in file order, so that the comparison checks both which
    // elements are written and their order.
    juce::StringArray extras;
    for (auto* child : xml->getChildIterator())
        if (! child->hasTagName ("PARAM"))
            extras.add (child->getTagName());
    // Expected order: routing first, then one sound-name element per part from 0 to 11, then the
    // map, then the preset name.
    juce::StringArray expected { "multiOutState" };
    for (int part = 0; part < 12; ++part)
        expected.add (torvanel::partIdName (part) + "_Sound_Name");
    expected.add ("Torvanel_MIDI_MAP");
    expected.add ("Preset_Name");
    EXPECT_EQ (extras, expected);
    // A sound-name element uses its tag name as its attribute name too; part 1's element is
    // C_Sharp_Sound_Name.
    EXPECT_EQ (xml->getChildByName ("C_Sharp_Sound_Name")->getStringAttribute ("C_Sharp_Sound_Name"),
               processor.partSoundNames[1]);
    auto* carrier = xml->getChildByAttribute ("id", "C_Carrier_Freq");
    ASSERT_NE (carrier, nullptr);
    // Each PARAM stores the plain value, not the normalised one, which is why it is compared with
    // getParameter.
    EXPECT_FLOAT_EQ ((float) carrier->getDoubleAttribute ("value"), getParameter (processor, "C_Carrier_Freq"));
}

TEST (PluginState, MissingAndOddElements)
{
    TorvanelAudioProcessor source;
    source.currentKitName = "Saved";
    auto xml = toXml (saveState (source));

    // No multiOutState: the switch stays as it was; a lower-case preset_name is found.
    auto withoutRouting = std::make_unique<juce::XmlElement> (*xml);
    withoutRouting->removeChildElement (withoutRouting->getChildByName ("multiOutState"), true);
    auto* presetName = withoutRouting->getChildByName ("Preset_Name");
    presetName->setTagName ("preset_name");

    TorvanelAudioProcessor target;
    target.multiOutEnabled = true;
    restore (target, toBlob (*withoutRouting));
    EXPECT_TRUE (target.multiOutEnabled);
    EXPECT_EQ (target.currentKitName, "Saved");

    // The attribute inside must match exactly: a wrong-case attribute reads as empty.
    auto wrongAttribute = std::make_unique<juce::XmlElement> (*xml);
    auto* element = wrongAttribute->getChildByName ("Preset_Name");
    element->removeAttribute ("Preset_Name");
    element->setAttribute ("preset_name", "x");
    restore (target, toBlob (*wrongAttribute));
    EXPECT_EQ (target.currentKitName, "");

    // multiOutState 2 enables; an unreadable one disables.
    for (auto [text, enabled] : { std::pair { "2", true }, std::pair { "abc", false }, std::pair { "0", false } })
    {
        auto routing = std::make_unique<juce::XmlElement> (*xml);
        routing->getChildByName ("multiOutState")->setAttribute ("multiOutState", text);
        // Starting from the opposite of the expected state makes each case prove that the restore
        // changed the switch.
        target.multiOutEnabled = ! enabled;
        restore (target, toBlob (*routing));
        EXPECT_EQ (target.multiOutEnabled, enabled) << text;
    }
}

TEST (PluginState, RestoredStoreHoldsNoAddedElements)
{
    TorvanelAudioProcessor processor;
    restore (processor, saveState (processor));
    const auto state = processor.parameters.copyState();
    for (int i = 0; i < state.getNumChildren(); ++i)
        EXPECT_EQ (state.getChild (i).getType().toString(), "PARAM");
    EXPECT_EQ (state.getNumChildren(), 554);
}

// None of these inputs may change any parameter or the kit name, so nothing may be applied before
// the whole blob has been checked.
TEST (PluginState, MalformedBlobsLeaveTheStateUntouched)
{
    TorvanelAudioProcessor processor;
    setParameter (processor, "C_Cutoff", 500.0f);
    processor.currentKitName = "Keep";
    const auto before = allValues (processor);

    const auto good = saveState (processor);
    std::vector<juce::MemoryBlock> bad;
    bad.emplace_back();                                            // empty
    // The 8 header bytes with no XML after them.
    bad.emplace_back (good.getData(), 8);                          // header only
    bad.emplace_back (good.getData(), good.getSize() / 2);         // truncated XML
    // A correct blob except for its first magic byte.
    juce::MemoryBlock wrongMagic (good);
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    bad.push_back (wrongMagic);
    // Zeroes the 4-byte length field while keeping the XML text after it.
    juce::MemoryBlock zeroLength (good);
    std::memset (static_cast<char*> (zeroLength.getData()) + 4, 0, 4);
    bad.push_back (zeroLength);
    // Valid framing and valid XML, but with a root element the processor does not write.
    bad.push_back (toBlob (juce::XmlElement ("SomethingElse")));
    // 4096 seeded random bytes, which are very unlikely to start with the magic.
    juce::MemoryBlock noise (4096);
    juce::Random random (9);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    bad.push_back (noise);

    for (const auto& blob : bad)
    {
        processor.setStateInformation (blob.getData(), (int) blob.getSize());
        EXPECT_EQ (allValues (processor), before);
        EXPECT_EQ (processor.currentKitName, "Keep");
    }
    // A null pointer with zero size must also be ignored.
    processor.setStateInformation (nullptr, 0);
    EXPECT_EQ (allValues (processor), before);
}

TEST (PluginState, ParametersMissingFromTheBlobKeepTheirValues)
{
    TorvanelAudioProcessor source;
    auto xml = toXml (saveState (source));
    // With the PARAM elements of these two parameters removed, the target's own values for them
    // must survive the restore.
    xml->removeChildElement (xml->getChildByAttribute ("id", "polyphony"), true);
    xml->removeChildElement (xml->getChildByAttribute ("id", "E_Pan"), true);

    TorvanelAudioProcessor target;
    setParameter (target, "polyphony", 2.0f);
    setParameter (target, "E_Pan", -40.0f);
    restore (target, toBlob (*xml));
    EXPECT_FLOAT_EQ (getParameter (target, "polyphony"), 2.0f);
    EXPECT_FLOAT_EQ (getParameter (target, "E_Pan"), -40.0f);
    // The live store still holds a value property for E_Pan, so the restore did not drop the entry
    // of a parameter missing from the blob.
    EXPECT_NE (target.parameters.state.getChildWithProperty ("id", "E_Pan").getProperty ("value"), juce::var());
}

TEST (PluginState, AKitWithAnotherRootNameLeavesARestorableState)
{
    TorvanelAudioProcessor source;
    // A kit whose root is named Drumkit must not rename the live state, or later saves would be
    // written under that name.
    loadKitText (source, "<Drumkit Kit_Name=\"Other\"><PARAM id=\"C_Cutoff\" value=\"999\"/></Drumkit>");
    EXPECT_EQ (source.parameters.state.getType().toString(), "Torvanel");
    setParameter (source, "C_Cutoff", 555.0f);
    source.partSoundNames.set (3, "Mine");
    const auto blob = saveState (source);
    EXPECT_EQ (toXml (blob)->getTagName(), "Torvanel");

    TorvanelAudioProcessor target;
    restore (target, blob);
    EXPECT_NEAR (getParameter (target, "C_Cutoff"), 555.0f, 0.5f);
    EXPECT_EQ (target.partSoundNames[3], "Mine");

    // A blob whose root has another name (as such a kit once made them) is still the
    // state's XML form: it restores, and the live state keeps its own type.
    auto renamed = toXml (blob);
    renamed->setTagName ("Drumkit");
    // Changing the source after the blob was taken shows that the third instance reads only the
    // blob: it gets 555, not 777.
    setParameter (source, "C_Cutoff", 777.0f);
    TorvanelAudioProcessor third;
    restore (third, toBlob (*renamed));
    EXPECT_NEAR (getParameter (third, "C_Cutoff"), 555.0f, 0.5f);
    EXPECT_EQ (third.partSoundNames[3], "Mine");
    EXPECT_EQ (third.parameters.state.getType().toString(), "Torvanel");
}

TEST (PluginState, KitFilesNeverBringTheBlobsOwnElementsIntoTheState)
{
    // Each blob element spelled as a kit might carry it, in either letter case.
    for (const bool lowerCase : { false, true })
    {
        // The kit carries a map, preset name, routing and two sound names as a blob would, and
        // none of them may reach the parameter store.
        juce::String kit ("<Torvanel Kit_Name=\"Stale\"><PARAM id=\"C_Cutoff\" value=\"999\"/>"
                          "<Torvanel_MIDI_MAP><C_Cutoff cc=\"5\"/></Torvanel_MIDI_MAP>"
                          "<Preset_Name Preset_Name=\"Stale\"/><multiOutState multiOutState=\"1\"/>"
                          "<C_Sound_Name C_Sound_Name=\"Stale\"/><B_Sound_Name B_Sound_Name=\"Stale\"/></Torvanel>");
        if (lowerCase)
            for (auto name : { "Torvanel_MIDI_MAP", "Preset_Name>", "<multiOutState", "<C_Sound_Name", "<B_Sound_Name" })
                kit = kit.replace (name, juce::String (name).toLowerCase());
        SCOPED_TRACE (kit.toStdString());

        TorvanelAudioProcessor source;
        loadKitText (source, kit);
        const auto state = source.parameters.copyState();
        for (const auto& child : state)
            EXPECT_EQ (child.getType().toString(), "PARAM");

        // The user's own map, routing, names and kit name are what a project restores.
        source.prepareToPlay (48000, 64);
        juce::XmlElement map ("Torvanel_MIDI_MAP");
        map.createNewChildElement ("D_Cutoff")->setAttribute ("cc", 74);
        source.ccMapper.loadMapFromXml (map);
        source.multiOutEnabled = false;
        source.partSoundNames.set (0, "User C");
        source.partSoundNames.set (11, "User B");
        source.currentKitName = "User Kit";

        TorvanelAudioProcessor target;
        target.multiOutEnabled = true;
        // A restore from the source's blob must carry the user's values set above, not the stale
        // ones the kit carried.
        restore (target, saveState (source));
        EXPECT_EQ (target.ccMapper.getMappedController ("D_Cutoff"), 74);
        // Controller 5 on C_Cutoff came only from the kit, and -1 shows it is not mapped in the
        // restored instance.
        EXPECT_EQ (target.ccMapper.getMappedController ("C_Cutoff"), -1);
        EXPECT_FALSE (target.multiOutEnabled);
        EXPECT_EQ (target.partSoundNames[0], "User C");
        EXPECT_EQ (target.partSoundNames[11], "User B");
        EXPECT_EQ (target.currentKitName, "User Kit");
    }

    // Duplicates in a blob do not survive a restore either.
    TorvanelAudioProcessor processor;
    auto xml = toXml (saveState (processor));
    // Second copies are appended after the originals, so each element now appears twice in the
    // blob.
    xml->createNewChildElement ("Preset_Name")->setAttribute ("Preset_Name", "Second");
    xml->createNewChildElement ("multiOutState")->setAttribute ("multiOutState", "1");
    restore (processor, toBlob (*xml));
    for (const auto& child : processor.parameters.copyState())
        EXPECT_EQ (child.getType().toString(), "PARAM");
}

// For each of the 12 factory kits, every saved value is the parameter's current value, so saving
// again after a blob restore or a kit load gives identical bytes.
TEST (PluginState, EverySavedValueIsTheCurrentValueSoSavingAgainChangesNothing)
{
    const auto kitFile = juce::File::createTempFile ("tvp");
    const auto kitAgain = juce::File::createTempFile ("tvp");
    for (int kit = 0; kit < 12; ++kit)
    {
        SCOPED_TRACE (kit);
        TorvanelAudioProcessor source;
        source.loadFactoryKit (kit);

        // One PARAM per parameter, each with the text of the parameter's current value.
        const auto blob = saveState (source);
        auto xml = toXml (blob);
        for (auto* parameter : source.getParameters())
        {
            // Each parameter is found in the blob by its ID, which is why the RangedAudioParameter
            // cast is needed.
            const auto id = dynamic_cast<juce::RangedAudioParameter&> (*parameter).getParameterID();
            int count = 0;
            for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
                if (child->getStringAttribute ("id") == id)
                {
                    ++count;
                    // The saved text must be exactly what juce::var prints for the current value
                    // as a double, which is what lets a second save match byte for byte.
                    EXPECT_EQ (child->getStringAttribute ("value"), juce::var ((double) getParameter (source, id)).toString()) << id;
                }
            // Exactly one PARAM per ID: a duplicate or a missing entry both fail.
            EXPECT_EQ (count, 1) << id;
        }

        // Blob: save, restore into a fresh instance, save again: the same bytes.
        TorvanelAudioProcessor target;
        restore (target, blob);
        // Compares whole MemoryBlocks, so a single differing byte fails the test.
        EXPECT_EQ (saveState (target), blob);

        // Kit file: save, load into a fresh instance, save again: the same bytes.
        ASSERT_TRUE (torvanel::PresetsManager::savePreset (source.parameters.copyState(), kitFile).wasOk());
        TorvanelAudioProcessor reader;
        ASSERT_TRUE (torvanel::PresetsManager::loadPreset (kitFile, reader.parameters).wasOk());
        ASSERT_TRUE (torvanel::PresetsManager::savePreset (reader.parameters.copyState(), kitAgain).wasOk());
        // The same round trip for kit files: save, load into a fresh instance, save again, and the
        // two files must match.
        EXPECT_TRUE (kitFile.hasIdenticalContentTo (kitAgain));
    }
    kitFile.deleteFile();
    kitAgain.deleteFile();
}

TEST (PluginState, TheLargestStateTheInstrumentWritesRestores)
{
    // Names, junk properties and a map far beyond any real use: written twice (kit and sound
    // names) and escaped, they would make a blob above what a restore reads.
    const auto awkward = juce::String::repeatedString (juce::String::fromUTF8 ("\"\xf0\x9f\xa5\x81'"),
                                                       (int) pgrn::SafeXml::maxBytes / 400);
    TorvanelAudioProcessor source;
    juce::Random random (5);
    for (auto* parameter : source.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
    source.currentKitName = awkward;
    for (int part = 0; part < 12; ++part)
    {
        source.partSoundNames.set (part, awkward);
        // The names are also written as properties on the store, together with a foreign property
        // below, so the save has to cope with duplicated and unknown text too.
        source.parameters.state.setProperty (torvanel::partSoundNameKey (part), awkward, nullptr);
    }
    source.parameters.state.setProperty ("Foreign", awkward, nullptr);
    source.multiOutEnabled = true;
    juce::MemoryOutputStream mapText;
    mapText << "<Torvanel_MIDI_MAP>";
    for (auto* parameter : source.getParameters())
        for (int cc = -1; cc < 128; ++cc)
            mapText << "<" << dynamic_cast<juce::RangedAudioParameter&> (*parameter).getParameterID() << " cc=\"" << cc << "\"/>";
    mapText << "</Torvanel_MIDI_MAP>";
    const auto map = juce::parseXML (mapText.toString());
    source.ccMapper.loadMapFromXml (*map);

    const auto blob = saveState (source);
    // Whatever the inputs, the written text (the blob less its 9 framing bytes) stays within what
    // a restore reads.
    EXPECT_LE (blob.getSize() - 9, pgrn::SafeXml::maxBytes);
    TorvanelAudioProcessor target;
    restore (target, blob);
    EXPECT_EQ (allValues (target), allValues (source));
    EXPECT_TRUE (target.multiOutEnabled);
    EXPECT_EQ (target.ccMapper.getMapTree().getNumChildren(), map->getNumChildElements());
    // The kit name comes back shortened to a prefix of the original, still at least 256 characters
    // long, and each part's sound name equals that prefix.
    EXPECT_TRUE (awkward.startsWith (target.currentKitName));
    EXPECT_GE (target.currentKitName.length(), 256);
    for (int part = 0; part < 12; ++part)
        EXPECT_EQ (target.partSoundNames[part], target.currentKitName);

    // The boundary of what a restore reads: text of exactly the limit restores, one byte
    // more is refused.
    for (const auto extra : { 0, 1 })
    {
        auto xml = toXml (saveState (target));
        xml->setAttribute ("Padding", juce::String());
        // Measures the single-line text with an empty Padding attribute, so the padding added next
        // brings the text to exactly maxBytes plus extra.
        const auto without = xml->toString (juce::XmlElement::TextFormat().singleLine()).getNumBytesAsUTF8();
        xml->setAttribute ("Padding", juce::String::repeatedString ("x", (int) (pgrn::SafeXml::maxBytes - without) + extra));
        const auto padded = toBlob (*xml);
        // Checks that the arithmetic hit the boundary: the text is exactly maxBytes when extra is
        // 0 and one byte more when extra is 1.
        ASSERT_EQ (padded.getSize() - 9, pgrn::SafeXml::maxBytes + (size_t) extra);
        TorvanelAudioProcessor reader;
        reader.currentKitName = "Before";
        restore (reader, padded);
        // The kit name changes only when the blob was accepted, which must happen at exactly the
        // limit and not one byte over it.
        EXPECT_EQ (reader.currentKitName != "Before", extra == 0);
    }
}
