/*
 * Handles kit browsing and the configuration menu. Factory kits come from the processor's kit
 * library; user kits are the kit files in the presets folder, listed again on every use. A menu
 * choice, previous or next becomes a `PresetBrowsing::Target`, which `loadKitTarget` sends to the
 * factory or the user loader. Files dropped on the panel load as kits directly. The configuration
 * menu's items capture what they need at the time the menu is built.
 */
#include "editor/MainComponent.h"

#include "pgrn/parameters/ParameterWriter.h"
#include "engine/PluginProcessor.h"
#include "gui/PresetBrowsing.h"
#include "presets/PresetsManager.h"

// Kit browsing (the kit name's menu, previous/next, files dropped on the panel) and the
// configuration menu with what its items do.
namespace torvanel
{
// ---- kits

juce::StringArray MainComponent::createPresetNamesArray()
{
    juce::StringArray names;
    // The listing is not recursive and covers files only. Names lose their extension, and the
    // natural sort puts "Kit 2" before "Kit 10".
    const juce::String pattern = "*." + PresetsManager::kitExtension;
    for (const auto& entry : juce::RangedDirectoryIterator (PresetsManager::presetsFolder(), false, pattern,
                                                            juce::File::findFiles))
        names.add (entry.getFile().getFileNameWithoutExtension());
    names.sortNatural();
    return names;
}

juce::PopupMenu MainComponent::createKitMenu()
{
    return PresetBrowsing::createMenu (processor.kitLibrary.getNames(), createPresetNamesArray(),
                                       processor.currentKitName, getLookAndFeel());
}

void MainComponent::pickPresetAction()
{
    // Menu IDs list the factory kits first, then the user kits. With 5 factory kits, the first
    // user kit gets ID 6; the base is captured so the result maps back against the same count.
    const int firstUserId = processor.kitLibrary.getNames().size() + 1;
    createKitMenu().showMenuAsync (PresetBrowsing::menuOptions (presetControls.kitName),
                                   [panel = juce::Component::SafePointer<MainComponent> (this), firstUserId] (int result)
    {
        if (panel != nullptr)
            panel->handleKitMenuResult (result, firstUserId);
    });
}

// The user list is read again: the folder may have changed while the menu was open.
void MainComponent::handleKitMenuResult (int result, int firstUserId)
{
    // A result with no target, such as a dismissed menu, loads nothing.
    if (const auto target = PresetBrowsing::targetOfMenuResult (result, firstUserId))
        loadKitTarget (createPresetNamesArray(), *target);
}

void MainComponent::loadKitTarget (const juce::StringArray& users, PresetBrowsing::Target target)
{
    // A factory target's index selects an element of the kit library; a user target's index
    // selects a name in `users`.
    if (target.factory)
        loadFactoryPreset (processor.kitLibrary.getElement (target.index));
    else
        loadUserPreset (users, target.index);
}

void MainComponent::previousPresetAction()
{
    const auto users = createPresetNamesArray();
    // Previous and next step from the current kit's name across both lists.
    loadKitTarget (users, PresetBrowsing::previous (processor.kitLibrary.getNames(), users, processor.currentKitName));
}

void MainComponent::nextPresetAction()
{
    const auto users = createPresetNamesArray();
    loadKitTarget (users, PresetBrowsing::next (processor.kitLibrary.getNames(), users, processor.currentKitName));
}

void MainComponent::loadFactoryPreset (const juce::XmlElement* kit)
{
    // The index is looked up again by the kit's name attribute. A null element or an unknown name
    // gives -1, and nothing loads.
    const int index = kit != nullptr ? processor.kitLibrary.indexOf (kit->getStringAttribute (kitNameKey)) : -1;
    if (index < 0)
        return;
    processor.loadFactoryKit (index);
    // The names are refreshed at once so the timer shows the new kit's sound names on its next
    // tick.
    processor.refreshPartSoundNamesFromState();
}

void MainComponent::loadUserPreset (const juce::StringArray& names, int index)
{
    // An index outside the list, for example after a file was removed, is ignored.
    if (! juce::isPositiveAndBelow (index, names.size()))
        return;
    // The path is rebuilt from the presets folder, the name and the kit extension.
    const auto file = juce::File (PresetsManager::presetsFolderPath() + "/" + names[index] + "."
                                  + PresetsManager::kitExtension);
    processor.loadKitFile (file);
    processor.refreshPartSoundNamesFromState();
}

// Every drag is accepted here; `filesDropped` does the filtering.
bool MainComponent::isInterestedInFileDrag (const juce::StringArray&) { return true; }

void MainComponent::filesDropped (const juce::StringArray& files, int, int)
{
    // Only the first dropped file is considered, and only if its path is absolute.
    const juce::String path = files.isEmpty() ? juce::String() : files[0];
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return;
    const juce::File file (path);
    // The file must exist and carry the kit extension.
    if (! file.existsAsFile() || ! file.hasFileExtension (PresetsManager::kitExtension))
        return;
    processor.loadKitFile (file);
}

// ---- configuration menu

juce::String MainComponent::versionLine()
{
    // The whole line is upper-cased, including the "v".
    return (juce::String ("Torvanel") + " v " + TORVANEL_VERSION_STRING).toUpperCase();
}

void MainComponent::fillConfigMenu (juce::PopupMenu& menu)
{
    // The host flag is read once, when the menu is built, and captured by value.
    const bool live = processor.randomizer.hostIsAbletonLive;
    auto& store = processor.parameters;

    menu.addItem ("UNDO", [this] { processor.undoManager.undo(); });
    menu.addItem ("REDO", [this] { processor.undoManager.redo(); });

    juce::PopupMenu clear;
    // Every part's trigger probability is set to 1.0 normalised, the top of its range.
    clear.addItem ("CLEAR TRIGGER PROBABILITIES", [&store, live]
    {
        for (int part = 0; part < numParts; ++part)
            setParameterWithHostNotification (partParameterId (part, "Trigger_Probability"), 1.0f, live, store);
    });
    clear.addItem ("CLEAR RANDOM RANGES FOR SELECTED PART",
                   [this, &store, live] { resetRandomRangesForPart (currentPart, store, live); });
    clear.addItem ("CLEAR RANDOM RANGES FOR ALL PARTS", [&store, live]
    {
        for (int part = 0; part < numParts; ++part)
            resetRandomRangesForPart (part, store, live);
    });
    menu.addSubMenu ("CLEAR", clear);

    menu.addItem ("CLONE SELECTED SOUND TO ALL", [this] { cloneSelectedSoundToAll(); });
    menu.addItem ("INITIALIZE PARAMETERS", [this] { initializeParameters(); });
    menu.addItem ("SAVE CURRENT STATE AS DEFAULT", [this]
    {
        // Saves the whole parameter state as the default preset; the result is not checked.
        PresetsManager::savePreset (processor.parameters.copyState(), PresetsManager::getDefaultPresetFile());
    });
    menu.addItem (juce::CharPointer_UTF8 ("SAVE KIT AS\xe2\x80\xa6"), [this] { saveKitAsWithChooser(); });
    menu.addItem ("NEW RANDOM SEED", [this] { processor.randomizer.reseed(); });

    juce::PopupMenu midiMap;
    midiMap.addItem ("CLEAR", [this]
    {
        auto map = processor.ccMapper.getMapTree();
        // Walks backwards so that, if `clearMapping` removes the child, the children still to
        // visit keep their indices.
        for (int i = map.getNumChildren(); --i >= 0;)
            processor.ccMapper.clearMapping (map.getChild (i).getType().toString());
    });
    midiMap.addItem ("SAVE", [this] { midiMapManager.saveMap(); });
    midiMap.addItem ("LOAD", [this] { midiMapManager.loadMap(); });
    menu.addSubMenu ("MIDI MAP", midiMap);

    menu.addItem ("OPEN PRESETS DIRECTORY", [] { PresetsManager::presetsFolder().revealToUser(); });
    // ID -10, disabled and unticked: an information line that cannot be chosen.
    menu.addItem (-10, versionLine(), false, false);
}

void MainComponent::resetRandomRangesForPart (int partIndex, juce::AudioProcessorValueTreeState& store,
                                              bool skipGesture)
{
    // For each entry with the range-cleared role, the entry's companion parameter is set to 0.5
    // normalised.
    partTable::forEachInClipboardOrder (partTable::role::rangeCleared, [&] (const partTable::Entry& entry)
    {
        const partTable::Entry companion { entry.row, true };
        setParameterWithHostNotification (partParameterId (partIndex, partTable::baseNameOf (companion)), 0.5f,
                                          skipGesture, store);
    });
}

void MainComponent::initializeParameters()
{
    // Every ranged parameter returns to its default normalised value; other parameters are
    // skipped.
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            pgrn::writeNormalisedValue (*ranged, ranged->getDefaultValue(), ! processor.randomizer.hostIsAbletonLive);
}

juce::Result MainComponent::saveKitAs (const juce::File& chosen)
{
    // The kit extension is ensured on the chosen file.
    const auto file = PresetBrowsing::withPresetExtension (chosen, PresetsManager::kitExtension);
    auto state = processor.parameters.copyState();
    // The kit name saved in the file is the file's name without its extension.
    state.setProperty (kitNameKey, file.getFileNameWithoutExtension(), nullptr);
    const auto result = PresetsManager::savePreset (state, file);
    // The kit becomes current only if the save succeeded; the result goes back to the chooser.
    if (result.wasOk())
        processor.makeKitCurrent (file.getFileNameWithoutExtension(), file.getFullPathName());
    return result;
}

void MainComponent::saveKitAsWithChooser()
{
    // Suggests the current kit's name, or "Kit" when there is none, in the presets folder.
    const auto name = processor.currentKitName.isNotEmpty() ? processor.currentKitName : juce::String ("Kit");
    const auto suggested = PresetBrowsing::withPresetExtension (PresetsManager::presetsFolder().getChildFile (name),
                                                                PresetsManager::kitExtension);
    // `kitChooser` holds the chooser for as long as the asynchronous dialog is open.
    PresetBrowsing::launchSaveChooser (kitChooser, *this, "SAVE KIT AS", suggested, "*." + PresetsManager::kitExtension,
                                       [this] (const juce::File& file) { return saveKitAs (file); });
}
} // namespace torvanel
