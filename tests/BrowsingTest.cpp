// Browsing sounds and kits, the configuration menu, copy and paste, and MIDI learn, driven
// through the real editor: menus by their item identifiers and callbacks.
#include "GuiTestHelpers.h"
#include "TestHelpers.h"
#include "editor/PluginEditor.h"
#include "gui/SynthEngineComponent.h"
#include "presets/PresetsManager.h"
#include "presets/SoundPreset.h"

#include <gtest/gtest.h>

using namespace gui_testing;
using testing_helpers::allValues;
using testing_helpers::getParameter;
using testing_helpers::partParam;
using testing_helpers::setParameter;
using torvanel::PresetsManager;

namespace
{
// Adds to the editor fixture a record of every file and folder a test creates, so that each is
// removed when the fixture is destroyed, even after a failed ASSERT has ended the test body early.
struct BrowsingFixture : EditorFixture
{
    // Paths are deleted recursively, so recording a folder also removes whatever was saved inside
    // it.
    std::vector<juce::File> madeFiles;

    ~BrowsingFixture() override
    {
        // The editor is released before the recorded paths are deleted.
        editor.reset();
        for (auto& f : madeFiles)
            f.deleteRecursively();
    }
    // The name the processor holds for a part. The browsing actions update it, so the tests read
    // their results from here.
    juce::String soundName (int part) { return processor.partSoundNames[part]; }
    // Library order. Tests index into this list to get the expected neighbour, e.g. loading index
    // 3 and stepping next must give index 4.
    const juce::StringArray& factorySounds() { return processor.soundLibrary.getNames(); }
    const juce::StringArray& factoryKits() { return processor.kitLibrary.getNames(); }

    // A user sound: the sound of part 11 with a distinctive cutoff, under `name`.
    juce::File makeUserSound (const juce::String& name, float cutoffNormalised = 0.3f)
    {
        // Cutoff is set through setValueNotifyingHost, so 0.3 is a normalised position in 0..1,
        // not a cutoff value.
        auto* cutoff = processor.parameters.getParameter (partParam (11, "Cutoff"));
        cutoff->setValueNotifyingHost (cutoffNormalised);
        // The file goes into the part preset folder with the .tvs extension, which is where the
        // sound browser lists user sounds from.
        auto file = torvanel::SynthEngineComponent::getPartPresetFolder().getChildFile (name + ".tvs");
        // EXPECT rather than ASSERT lets the helper still record and return the file when writing
        // fails.
        EXPECT_TRUE (torvanel::SoundPreset::createFromPart (11, processor.parameters, name)->writeTo (file));
        madeFiles.push_back (file);
        return file;
    }
    // Saves the processor's whole state as a kit. The default folder puts it in the user list;
    // passing another folder makes a kit that only a file drop can load.
    juce::File makeUserKit (const juce::String& name, const juce::File& folder = PresetsManager::presetsFolder())
    {
        auto file = folder.getChildFile (name + ".tvp");
        auto state = processor.parameters.copyState();
        // The name is set on the copied state only; the processor itself is not changed.
        state.setProperty ("Kit_Name", name, nullptr);
        EXPECT_TRUE (PresetsManager::savePreset (state, file).wasOk());
        madeFiles.push_back (file);
        return file;
    }
};

// Walks the menu including sub-menus (second argument true) and returns the first item with the
// given text, or null. The pointer refers into the menu, so that menu must outlive it.
const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == text)
            return &it.getItem();
    return nullptr;
}

// Lists only the direct items of the named sub-menu, without recursion. The result is empty when
// the item is missing or has no sub-menu.
juce::StringArray subMenuTexts (const juce::PopupMenu& menu, const juce::String& subMenu)
{
    juce::StringArray texts;
    if (auto* item = findItem (menu, subMenu); item != nullptr && item->subMenu != nullptr)
        for (juce::PopupMenu::MenuItemIterator it (*item->subMenu); it.next();)
            texts.add (it.getItem().text);
    return texts;
}

// Runs an item's action as a click would. An ASSERT inside a void helper returns only from the
// helper, so the calling test keeps running after a failure here.
void choose (const juce::PopupMenu& menu, const juce::String& text)
{
    auto* item = findItem (menu, text);
    ASSERT_NE (item, nullptr) << text;
    ASSERT_TRUE (item->action != nullptr) << text;
    item->action();
}
} // namespace

// ---- sounds of a part

TEST_F (BrowsingFixture, FactorySoundsFormARingOfTheirOwn)
{
    // The user sound exists so that wrapping past the last factory sound could reach it; the test
    // checks that stepping stays within the factory ring.
    auto& p = page (0);
    makeUserSound ("Mine");
    const int last = factorySounds().size() - 1;
    p.loadSoundPreset (processor.soundLibrary.getElement (3));
    p.nextPresetAction();
    EXPECT_EQ (soundName (0), factorySounds()[4]);
    p.loadSoundPreset (processor.soundLibrary.getElement (last));
    p.nextPresetAction();
    // From the last index, next wraps to index 0, and previous from 0 wraps back to the last.
    EXPECT_EQ (soundName (0), factorySounds()[0]) << "never into the user sounds";
    p.previousPresetAction();
    EXPECT_EQ (soundName (0), factorySounds()[last]);
}

// The names are deliberately out of natural order: "9 Snare" must come before "10 Snare", even
// though plain text comparison would put "1" before "9".
TEST_F (BrowsingFixture, UserSoundsAreSteppedInNaturalOrder)
{
    auto& p = page (1);
    for (const char* name : { "10 Snare", "9 Snare", "Zap" })
        makeUserSound (name);
    // The page rescans here because the files were written after it built its list.
    p.checkIfUserPresetsListHasChanged();
    EXPECT_EQ (p.getUserSoundNames(), juce::StringArray ("9 Snare", "10 Snare", "Zap"));

    // A name found in neither list: stepping previous from it lands on "Zap" and stepping next
    // lands on "10 Snare", as asserted.
    processor.partSoundNames.set (1, "Not Anywhere");
    p.previousPresetAction();
    EXPECT_EQ (soundName (1), "Zap");
    processor.partSoundNames.set (1, "Not Anywhere");
    p.nextPresetAction();
    EXPECT_EQ (soundName (1), "10 Snare");
    // Trace: "10 Snare" steps to "Zap", then the ring wraps to "9 Snare".
    p.nextPresetAction();
    p.nextPresetAction();
    EXPECT_EQ (soundName (1), "9 Snare") << "the user ring wraps";
}

TEST_F (BrowsingFixture, WithoutUserSoundsAStrayNameStepsToTheFirstFactorySound)
{
    // Each step action is taken as a member pointer, so both directions run the same check.
    for (auto step : { &torvanel::SynthEngineComponent::previousPresetAction,
                       &torvanel::SynthEngineComponent::nextPresetAction })
    {
        // The stray name is set again on each pass because the first step replaces it.
        processor.partSoundNames.set (2, "Not Anywhere");
        (page (2).*step)();
        EXPECT_EQ (soundName (2), factorySounds()[0]);
    }
}

TEST_F (BrowsingFixture, SoundMenuListsBothKindsAndLoadsTheChosenOne)
{
    auto& p = page (3);
    // Factory sounds take menu ids 1..N, so the first user sound has id N + 1. A result of 0 means
    // the menu was dismissed.
    const int firstUserId = factorySounds().size() + 1;
    makeUserSound ("Alpha");
    auto menu = p.createSoundMenu();
    EXPECT_EQ (subMenuTexts (menu, "FACTORY"), factorySounds());
    EXPECT_EQ (subMenuTexts (menu, "USER"), juce::StringArray ("Alpha"));

    // A new file shows the next time; a rename that keeps the count does not.
    const auto beta = makeUserSound ("Beta");
    EXPECT_EQ (subMenuTexts (p.createSoundMenu(), "USER"), juce::StringArray ("Alpha", "Beta"));
    // The rename keeps the file count at two, and the menu still shows "Beta". A new file is
    // picked up, but a same-count rename is not.
    const auto renamed = beta.getSiblingFile ("Gamma.tvs");
    ASSERT_TRUE (beta.moveFileTo (renamed));
    // The new path is recorded because the record for "Beta" no longer points at a file.
    madeFiles.push_back (renamed);
    EXPECT_EQ (subMenuTexts (p.createSoundMenu(), "USER"), juce::StringArray ("Alpha", "Beta"));

    const auto before = allValues (processor);
    // Result 0 is a dismissed menu, and every parameter must stay as it was.
    p.handleSoundMenuResult (0, firstUserId);
    EXPECT_EQ (allValues (processor), before) << "dismissed";
    p.handleSoundMenuResult (firstUserId, firstUserId);
    EXPECT_EQ (soundName (3), "Alpha");
    // Result 1 is the first factory sound.
    p.handleSoundMenuResult (1, firstUserId);
    EXPECT_EQ (soundName (3), factorySounds()[0]);
    // The menu is kept in a variable because the ticked item pointer points into it.
    const auto current = p.createSoundMenu();
    auto* ticked = findItem (current, factorySounds()[0]);
    ASSERT_NE (ticked, nullptr);
    EXPECT_TRUE (ticked->isTicked);
}

TEST_F (BrowsingFixture, RandomSoundWithoutUserSoundsPicksAFactorySound)
{
    // With no user sounds, each of twenty random picks must name a factory sound.
    for (int i = 0; i < 20; ++i)
    {
        page (4).randomPresetAction();
        EXPECT_TRUE (factorySounds().contains (soundName (4)));
    }
    // Clicking the strip's random button at a point inside it must lead to the same result.
    click (*main().strip (4).randomSound, { 7.0f, 7.0f });
    EXPECT_TRUE (factorySounds().contains (soundName (4)));
}

TEST_F (BrowsingFixture, StripButtonsStepTheirPartsSound)
{
    // Trace: from factory index 10, next gives 11, and two previous steps give 9.
    page (6).loadSoundPreset (processor.soundLibrary.getElement (10));
    click (*main().strip (6).nextSound, { 7.0f, 7.0f });
    EXPECT_EQ (soundName (6), factorySounds()[11]);
    click (*main().strip (6).previousSound, { 7.0f, 7.0f });
    click (*main().strip (6).previousSound, { 7.0f, 7.0f });
    EXPECT_EQ (soundName (6), factorySounds()[9]);
}

TEST_F (BrowsingFixture, SavedSoundReloadsToTheSameValues)
{
    auto& p = page (5);
    // The fixed seed makes the random values the same on every run. Only parameters whose ids
    // start with "F_" are changed.
    juce::Random random (7);
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID().startsWith ("F_"))
                ranged->setValueNotifyingHost (random.nextFloat());
    // A dot inside the chosen name belongs to the name.
    const auto file = torvanel::SynthEngineComponent::getPartPresetFolder().getChildFile ("Saved.Snare");
    // The expected path is recorded before saving, so it is removed even if the ASSERT below ends
    // the test.
    madeFiles.push_back (file.getSiblingFile ("Saved.Snare.tvs"));
    ASSERT_TRUE (p.saveSoundAs (file).wasOk());
    EXPECT_TRUE (madeFiles.back().existsAsFile());
    EXPECT_EQ (soundName (5), "Saved.Snare");
    const auto saved = allValues (processor);

    p.loadSoundPreset (processor.soundLibrary.getElement (0));
    // The stray-free name is restored, and with a single user sound, stepping previous wraps onto
    // that same sound and reloads it.
    processor.partSoundNames.set (5, "Saved.Snare");
    p.previousPresetAction(); // the only user sound
    EXPECT_EQ (soundName (5), "Saved.Snare");
    // The comparison skips ids whose text after the first underscore is one of these names.
    const juce::StringArray untouched { "Trigger_Probability", "Velocity_Random_Amount", "Pan", "Solo", "Mute" };
    const auto now = allValues (processor);
    for (size_t i = 0; i < saved.size(); ++i)
    {
        // Relies on allValues giving one value per parameter in getParameters order, so index i
        // names the same parameter in both snapshots.
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[(int) i])->getParameterID();
        if (id.startsWith ("F_") && ! untouched.contains (id.fromFirstOccurrenceOf ("_", false, false)))
            EXPECT_EQ (now[i], saved[i]) << id;
    }
}

// ---- kits

TEST_F (BrowsingFixture, KitMenuListsUserKitsInNaturalOrderIncludingDottedNames)
{
    // Expected natural order: "Deep.Bass" before "Kit 2" before "Kit 10". The dotted name keeps
    // its dot.
    for (const char* name : { "Kit 10", "Kit 2", "Deep.Bass" })
        makeUserKit (name);
    EXPECT_EQ (torvanel::MainComponent::createPresetNamesArray(), juce::StringArray ("Deep.Bass", "Kit 2", "Kit 10"));

    auto menu = main().createKitMenu();
    EXPECT_EQ (subMenuTexts (menu, "FACTORY"), factoryKits());
    // Kit menu ids follow the same scheme as the sound menu: the first user kit is the factory
    // count + 1.
    const int firstUserId = factoryKits().size() + 1;
    main().handleKitMenuResult (firstUserId, firstUserId);
    EXPECT_EQ (processor.currentKitName, "Deep.Bass");
    EXPECT_EQ (juce::File (processor.currentKitPath).getFileName(), "Deep.Bass.tvp");
    // The timer callback is called directly, so the name button shows the new kit without waiting
    // for the timer.
    main().timerCallback();
    EXPECT_EQ (main().kitNameButton().getButtonText(), "Deep.Bass");
}

TEST_F (BrowsingFixture, PreviousAndNextKeepToTheirRing)
{
    auto& m = main();
    // From factory kit 0, previous wraps to the last factory kit, and next comes back to 0.
    const int lastFactory = factoryKits().size() - 1;
    m.loadFactoryPreset (processor.kitLibrary.getElement (0));
    m.previousPresetAction();
    EXPECT_EQ (processor.currentKitName, factoryKits()[lastFactory]);
    m.nextPresetAction();
    EXPECT_EQ (processor.currentKitName, factoryKits()[0]);

    for (const char* name : { "A", "B", "C" })
        makeUserKit (name);
    // Index 0 of the natural-order list is "A". Previous wraps to "C", and next returns to "A".
    m.loadUserPreset (m.createPresetNamesArray(), 0);
    m.previousPresetAction();
    EXPECT_EQ (processor.currentKitName, "C");
    m.nextPresetAction();
    EXPECT_EQ (processor.currentKitName, "A");

    // From a dropped kit outside the folder: into the user ring.
    const auto outside = juce::File::createTempFile ("").getParentDirectory().getChildFile ("torvanel-drop-test");
    outside.createDirectory();
    madeFiles.push_back (outside);
    const auto dropped = makeUserKit ("Elsewhere", outside);
    // Stepping from a kit dropped from outside continues in the user ring: next gives "B", and
    // after the same drop again, previous gives "C".
    m.filesDropped ({ dropped.getFullPathName() }, 0, 0);
    EXPECT_EQ (processor.currentKitName, "Elsewhere");
    m.nextPresetAction();
    EXPECT_EQ (processor.currentKitName, "B");
    m.filesDropped ({ dropped.getFullPathName() }, 0, 0);
    m.previousPresetAction();
    EXPECT_EQ (processor.currentKitName, "C");
}

TEST_F (BrowsingFixture, WithoutUserKitsAStrayNameGoesToTheFirstFactoryKit)
{
    // Same member-pointer pattern as the sound test, here on the kit actions.
    for (auto step : { &torvanel::MainComponent::previousPresetAction, &torvanel::MainComponent::nextPresetAction })
    {
        processor.currentKitName = "Stray";
        (main().*step)();
        EXPECT_EQ (processor.currentKitName, factoryKits()[0]);
    }
}

TEST_F (BrowsingFixture, DroppingLoadsTheFirstFileOnlyWhenItIsAKit)
{
    const auto folder = PresetsManager::presetsFolder().getChildFile ("drops");
    folder.createDirectory();
    madeFiles.push_back (folder);
    // Drive is 1 when the kit is saved and 0 afterwards, so a real load shows up as Drive
    // returning to 1.
    setParameter (processor, partParam (0, "Drive"), 1.0f);
    const auto kit = makeUserKit ("beat", folder);
    // The upper-case extension shows that a kit file is recognised regardless of the case of its
    // extension.
    const auto capitals = folder.getChildFile ("beat.TVP");
    ASSERT_TRUE (kit.moveFileTo (capitals));
    const auto sound = makeUserSound ("dropped sound");
    // The editor accepts a drag of a sound file, but accepting a drag does not mean loading it.
    EXPECT_TRUE (main().isInterestedInFileDrag ({ sound.getFullPathName() }));

    const auto kitName = processor.currentKitName;
    // None of these change the kit: a folder, a sound file, a sound followed by the kit (only the
    // first file counts), an empty list, and a relative path.
    for (const auto& files : { juce::StringArray (folder.getFullPathName()), juce::StringArray (sound.getFullPathName()),
                               juce::StringArray (sound.getFullPathName(), capitals.getFullPathName()),
                               juce::StringArray(), juce::StringArray ("relative/beat.tvp") })
    {
        main().filesDropped (files, 10, 10);
        EXPECT_EQ (processor.currentKitName, kitName) << files.joinIntoString (",");
    }

    setParameter (processor, partParam (0, "Drive"), 0.0f);
    // The kit listed first loads and the sound after it is ignored. The name becomes "beat" and
    // Drive returns to 1.
    main().filesDropped ({ capitals.getFullPathName(), sound.getFullPathName() }, 10, 10);
    EXPECT_EQ (processor.currentKitName, "beat");
    EXPECT_EQ (getParameter (processor, partParam (0, "Drive")), 1.0f);
}

TEST_F (BrowsingFixture, SavedKitReloadsToTheSameValuesAndBecomesCurrent)
{
    // Every parameter gets a value from seed 3, so the saved kit differs from the factory kit
    // loaded below.
    juce::Random random (3);
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
    const auto saved = allValues (processor);
    // No extension again. The dot stays in the kit name, and the file is "My.Session Kit.tvp".
    const auto file = PresetsManager::presetsFolder().getChildFile ("My.Session Kit");
    madeFiles.push_back (file.getSiblingFile ("My.Session Kit.tvp"));
    ASSERT_TRUE (main().saveKitAs (file).wasOk());
    EXPECT_EQ (processor.currentKitName, "My.Session Kit");
    EXPECT_TRUE (madeFiles.back().existsAsFile());

    // Loading a factory kit first replaces the values, so equality after the reload shows the
    // saved file was read.
    main().loadFactoryPreset (processor.kitLibrary.getElement (0));
    const auto names = main().createPresetNamesArray();
    // The saved kit is found by name in the naturally ordered user list.
    main().loadUserPreset (names, names.indexOf ("My.Session Kit"));
    EXPECT_EQ (allValues (processor), saved);
    EXPECT_EQ (processor.currentKitName, "My.Session Kit");
}

// ---- configuration menu

TEST_F (BrowsingFixture, ClearItemsResetTriggersAndRandomRanges)
{
    for (int part = 0; part < 12; ++part)
    {
        // Probability is set to 20 in plain units. After clearing, the normalised value read with
        // getValue must be 1.0.
        setParameter (processor, partParam (part, "Trigger_Probability"), 20.0f);
        for (const char* base : { "Cutoff_Prob", "Carrier_Note_Prob", "Pitch_Env_Depth_Prob" })
            setParameter (processor, partParam (part, base), 0.7f);
    }
    juce::PopupMenu menu;
    main().fillConfigMenu (menu);
    choose (menu, "CLEAR TRIGGER PROBABILITIES");
    choose (menu, "CLEAR RANDOM RANGES FOR ALL PARTS");
    for (int part = 0; part < 12; ++part)
    {
        EXPECT_EQ (processor.parameters.getParameter (partParam (part, "Trigger_Probability"))->getValue(), 1.0f);
        EXPECT_EQ (getParameter (processor, partParam (part, "Cutoff_Prob")), 0.0f);
        EXPECT_EQ (getParameter (processor, partParam (part, "Pitch_Env_Depth_Prob")), 0.0f);
        // Note ranges are not cleared. NEAR is used because the value passes through normalisation
        // and back.
        EXPECT_NEAR (getParameter (processor, partParam (part, "Carrier_Note_Prob")), 0.7f, 1e-6) << "note ranges stay";
    }
}

TEST_F (BrowsingFixture, CloneGivesEveryPartTheSelectedSoundButNotItsSoloAndMute)
{
    setParameter (processor, partParam (3, "Level"), -7.0f);
    setParameter (processor, partParam (3, "Pan"), 40.0f);
    setParameter (processor, partParam (3, "Cutoff_Prob"), 0.5f);
    setParameter (processor, partParam (3, "Solo"), 1.0f);
    setParameter (processor, partParam (7, "Mute"), 1.0f);
    // Clicking the focus area of strip 3 makes part 3 the selected sound that the clone copies.
    click (main().strip (3).focus, { 30.0f, 170.0f });
    juce::PopupMenu menu;
    main().fillConfigMenu (menu);
    choose (menu, "CLONE SELECTED SOUND TO ALL");
    for (int part = 0; part < 12; ++part)
    {
        for (const auto& id : main().getPartParamUIDs (3))
        {
            // Maps each of part 3's ids to the same position in the target part's list. This
            // assumes every part lists its ids in the same order.
            const auto target = main().getPartParamUIDs (part)[main().getPartParamUIDs (3).indexOf (id)];
            EXPECT_EQ (processor.parameters.getParameter (target)->getValue(),
                       processor.parameters.getParameter (id)->getValue()) << target;
        }
        // Solo and mute are not cloned: only part 3 stays soloed and only part 7 muted.
        EXPECT_EQ (getParameter (processor, partParam (part, "Solo")), part == 3 ? 1.0f : 0.0f);
        EXPECT_EQ (getParameter (processor, partParam (part, "Mute")), part == 7 ? 1.0f : 0.0f);
    }
}

TEST_F (BrowsingFixture, InitializeResetsEveryParameterAndKeepsTheKitName)
{
    setParameter (processor, "Output_Amplitude", -12.0f);
    // Polyphony is moved to normalised 0. After initialising, its text must match the text at
    // normalised 0.5, the value the test expects as its default.
    processor.parameters.getParameter ("polyphony")->setValueNotifyingHost (0.0f);
    // The kit name is set directly to check that initialising leaves it alone.
    processor.currentKitName = "Kept";
    juce::PopupMenu menu;
    main().fillConfigMenu (menu);
    choose (menu, "INITIALIZE PARAMETERS");
    for (auto* parameter : processor.getParameters())
        EXPECT_EQ (parameter->getValue(), parameter->getDefaultValue()) << parameter->getName (40);
    EXPECT_EQ (getParameter (processor, "Output_Amplitude"), 0.0f);
    EXPECT_EQ (processor.parameters.getParameter ("polyphony")->getCurrentValueAsText(),
               processor.parameters.getParameter ("polyphony")->getText (0.5f, 0));
    EXPECT_EQ (processor.currentKitName, "Kept");
}

TEST_F (BrowsingFixture, MenuLayoutDefaultKitAndVersionLine)
{
    juce::PopupMenu menu;
    main().fillConfigMenu (menu);
    juce::StringArray top;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        top.add (it.getItem().text);
    // The top-level texts are joined with "|", so the order and count of items are checked in one
    // comparison.
    const juce::String expected = juce::CharPointer_UTF8 (
        "UNDO|REDO|CLEAR|CLONE SELECTED SOUND TO ALL|INITIALIZE PARAMETERS|SAVE CURRENT STATE AS DEFAULT|"
        "SAVE KIT AS\xe2\x80\xa6|NEW RANDOM SEED|MIDI MAP|OPEN PRESETS DIRECTORY|TORVANEL V 1.5.0");
    EXPECT_EQ (top.joinIntoString ("|"), expected);
    auto* version = findItem (menu, "TORVANEL V 1.5.0");
    // The version line is shown disabled with item id -10.
    EXPECT_FALSE (version->isEnabled);
    EXPECT_EQ (version->itemID, -10);
    EXPECT_EQ (subMenuTexts (menu, "MIDI MAP"), juce::StringArray ("CLEAR", "SAVE", "LOAD"));

    setParameter (processor, partParam (0, "Drive"), 0.77f);
    choose (menu, "SAVE CURRENT STATE AS DEFAULT");
    // The default preset file is recorded for deletion; otherwise it would stay as the starting
    // state for every later processor.
    madeFiles.push_back (PresetsManager::getDefaultPresetFile());
    // A newly constructed processor must start from the saved default, with Drive at 0.77.
    TorvanelAudioProcessor next;
    EXPECT_NEAR (getParameter (next, partParam (0, "Drive")), 0.77f, 1e-6) << "a new instance starts with it";
}

TEST_F (BrowsingFixture, RandomButtonsChangeTriggersParametersAndSounds)
{
    // Finds a text button among the main component's direct children by its text. It throws when
    // none matches, so the test fails instead of using a missing button.
    const auto button = [this] (const juce::String& text) -> juce::Component&
    {
        for (auto* child : main().getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == text)
                return *b;
        throw std::runtime_error ("no button " + text.toStdString());
    };
    // Counts how many of the 12 parts have a normalised value different from the given snapshot.
    const auto changed = [this] (const juce::String& baseName, const std::vector<float>& before)
    {
        int count = 0;
        for (int part = 0; part < 12; ++part)
            count += processor.parameters.getParameter (partParam (part, baseName))->getValue() != before[(size_t) part];
        return count;
    };
    const auto current = [this] (const juce::String& baseName)
    {
        std::vector<float> v;
        for (int part = 0; part < 12; ++part)
            v.push_back (processor.parameters.getParameter (partParam (part, baseName))->getValue());
        return v;
    };

    auto triggers = current ("Trigger_Probability");
    auto cutoffs = current ("Cutoff");
    click (button ("TRIG"), { 5.0f, 5.0f });
    // At least 11 rather than 12, since a random draw may repeat a part's previous value.
    EXPECT_GE (changed ("Trigger_Probability", triggers), 11);
    EXPECT_EQ (changed ("Cutoff", cutoffs), 0);

    triggers = current ("Trigger_Probability");
    click (button ("PARAM"), { 5.0f, 5.0f });
    // Cutoffs are compared against the snapshot taken before TRIG, which left them unchanged.
    EXPECT_GE (changed ("Cutoff", cutoffs), 11);
    EXPECT_EQ (changed ("Trigger_Probability", triggers), 0);

    // A name outside the library, so each part showing a factory name proves its sound was
    // replaced.
    for (int part = 0; part < 12; ++part)
        processor.partSoundNames.set (part, "before");
    click (button ("SOUND"), { 5.0f, 5.0f });
    for (int part = 0; part < 12; ++part)
        EXPECT_TRUE (factorySounds().contains (soundName (part))) << part;
}

// ---- copy and paste

TEST_F (BrowsingFixture, PasteCopiesAllFortyFourWithOneGestureEach)
{
    GestureCounter counter;

    juce::Random random (11);
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());
    // Part 7's solo and mute are set after the random values, and the paste must leave them as set
    // here.
    setParameter (processor, partParam (7, "Solo"), 1.0f);
    setParameter (processor, partParam (7, "Mute"), 0.0f);
    const auto namesBefore = processor.partSoundNames;

    main().copyDataFromPart (0);
    open(); // the clipboard lives in the processor
    for (auto* parameter : processor.getParameters())
        parameter->addListener (&counter);
    main().pasteDataToPart (7);
    for (auto* parameter : processor.getParameters())
        parameter->removeListener (&counter);

    // One gesture begins for each of the 44 clipboard slots.
    EXPECT_EQ (counter.begins, 44);
    for (int slot = 0; slot < 44; ++slot)
    {
        const auto& base = torvanel::MainComponent::clipboardBaseNames()[slot];
        const auto id = [&] (int part)
        {
            // A base ending in "+P" stands for the probability of the base without those two
            // characters: "Cutoff+P" gives the part's Cutoff id with "_Prob" appended.
            return base.endsWith ("+P") ? partParam (part, base.dropLastCharacters (2)) + "_Prob" : partParam (part, base);
        };
        EXPECT_EQ (processor.parameters.getParameter (id (7))->getValue(),
                   processor.parameters.getParameter (id (0))->getValue()) << id (7);
    }
    EXPECT_EQ (getParameter (processor, partParam (7, "Solo")), 1.0f);
    EXPECT_EQ (getParameter (processor, partParam (7, "Mute")), 0.0f);
    // Pasting values does not rename any part's sound.
    EXPECT_EQ (processor.partSoundNames, namesBefore);
}

TEST_F (BrowsingFixture, PasteBeforeAnyCopyDoesNothing)
{
    // A fresh fixture has no copy yet, so pasting into part 2 must change no value.
    const auto before = allValues (processor);
    main().pasteDataToPart (2);
    EXPECT_EQ (allValues (processor), before);
}

// ---- MIDI learn

TEST_F (BrowsingFixture, LearnAssignsTheLastControllerAndClearsIt)
{
    auto sendController = [this] (int controller)
    {
        // A 64-sample block at 48 kHz with all output channels. Each call prepares the processor
        // again before processing.
        processor.prepareToPlay (48000.0, 64);
        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), 64);
        juce::MidiBuffer midi;
        // Controller change on channel 1 with value 64 at sample 0. Its controller number becomes
        // the last CC that learning assigns.
        midi.addEvent (juce::MidiMessage::controllerEvent (1, controller, 64), 0);
        processor.processBlock (buffer, midi);
    };
    auto& level = *main().strip (0).level;
    ASSERT_EQ (level.parameterID, partParam (0, "Level"));

    sendController (74);
    choose (level.createMenu(), "ASSIGN TO LAST CC");
    // Pending message-thread work runs before the mapping is checked.
    runMessages();
    EXPECT_EQ (processor.ccMapper.getMappedController (partParam (0, "Level")), 74);
    sendController (20);
    choose (level.createMenu(), "ASSIGN TO LAST CC");
    runMessages();
    // Assigning again replaces the mapping: still one entry, now controller 20.
    EXPECT_EQ (processor.ccMapper.getMapTree().getNumChildren(), 1);
    EXPECT_EQ (processor.ccMapper.getMappedController (partParam (0, "Level")), 20);

    // A map file round trip; a kit file is not a map and changes nothing.
    auto& manager = main().midiMapManager;
    const auto mapFile = PresetsManager::presetsFolder().getChildFile ("learnt.mpcc");
    madeFiles.push_back (mapFile);
    // The map is written while controller 20 is assigned, so reading it back after clearing must
    // restore 20.
    manager.writeMapTo (mapFile);
    choose (level.createMenu(), "CLEAR CC MAPPING");
    runMessages();
    EXPECT_EQ (processor.ccMapper.getMapTree().getNumChildren(), 0);
    manager.readMapFrom (mapFile);
    EXPECT_EQ (processor.ccMapper.getMappedController (partParam (0, "Level")), 20);
    // A kit file read as a map leaves the single mapping as it was.
    manager.readMapFrom (makeUserKit ("Not A Map"));
    EXPECT_EQ (processor.ccMapper.getMapTree().getNumChildren(), 1);

    juce::PopupMenu menu;
    main().fillConfigMenu (menu);
    // "CLEAR" also appears at the top level, and findItem would reach that item first, so the
    // search runs inside the MIDI MAP sub-menu itself.
    choose (*findItem (menu, "MIDI MAP")->subMenu, "CLEAR");
    EXPECT_EQ (processor.ccMapper.getMapTree().getNumChildren(), 0);
}
