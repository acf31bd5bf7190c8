/*
 * Sound-preset half of SynthEngineComponent. Each browsing action first calls
 * checkIfUserPresetsListHasChanged, so the cached userSoundNames matches the folder, then turns a
 * PresetBrowsing::Target into a load through loadTarget. Factory loads read the processor's sound
 * library and user loads parse a file. Both end in loadSoundPreset, which applies the XML to this
 * part. Saving runs from the menu's last item through a file chooser to saveSoundAs, which writes
 * the file, renames the part and rebuilds the cached list.
 */
#include "gui/SynthEngineComponent.h"

#include "engine/PluginProcessor.h"
#include "gui/PresetBrowsing.h"
#include "pgrn/presets/SafeXml.h"
#include "presets/PresetsManager.h"
#include "presets/SoundPreset.h"

// The sound editor's preset header: browsing the factory sounds and the sound files of the
// presets folder's "Sounds" folder (previous, next, random, the menu) and saving the part's
// sound as a file. The stepping and the menu layout are PresetBrowsing's, shared with the kits.
namespace torvanel
{
juce::File SynthEngineComponent::getPartPresetFolder()
{
    return PresetsManager::soundsFolder();
}

namespace
{
juce::String soundFilePattern() { return "*." + PresetsManager::soundExtension; }
} // namespace

juce::StringArray SynthEngineComponent::createUserPresetsNamesArray()
{
    juce::StringArray names;
    // Reads only the folder's top level, and only files that match the sound extension pattern.
    for (const auto& entry : juce::RangedDirectoryIterator (getPartPresetFolder(), false, soundFilePattern(),
                                                            juce::File::findFiles))
        names.add (entry.getFile().getFileNameWithoutExtension());
    // Natural sort, so "Kick 2" comes before "Kick 10". Stepping, the menu and loadUserPartPreset
    // all use indices into this order.
    names.sortNatural();
    return names;
}

void SynthEngineComponent::checkIfUserPresetsListHasChanged()
{
    // Only the count of matching files is compared with the cached list. The list is therefore
    // rebuilt when files are added or removed, without every action reading each name.
    int count = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (getPartPresetFolder(), false, soundFilePattern(),
                                                            juce::File::findFiles))
    {
        juce::ignoreUnused (entry);
        ++count;
    }
    if (count != userSoundNames.size())
        userSoundNames = createUserPresetsNamesArray();
}

juce::String SynthEngineComponent::currentSoundName() const { return processor.partSoundNames[partIndex]; }

void SynthEngineComponent::loadFactorySound (int index) { loadSoundPreset (processor.soundLibrary.getElement (index)); }

void SynthEngineComponent::loadTarget (PresetBrowsing::Target target)
{
    if (target.factory)
        loadFactorySound (target.index);
    else
        loadUserPartPreset (target.index);
}

void SynthEngineComponent::previousPresetAction()
{
    // Refreshing first keeps the user indices that PresetBrowsing returns in step with the folder.
    checkIfUserPresetsListHasChanged();
    loadTarget (PresetBrowsing::previous (processor.soundLibrary.getNames(), userSoundNames, currentSoundName()));
}

void SynthEngineComponent::nextPresetAction()
{
    checkIfUserPresetsListHasChanged();
    loadTarget (PresetBrowsing::next (processor.soundLibrary.getNames(), userSoundNames, currentSoundName()));
}

juce::PopupMenu SynthEngineComponent::createSoundMenu()
{
    checkIfUserPresetsListHasChanged();
    auto menu = PresetBrowsing::createMenu (processor.soundLibrary.getNames(), userSoundNames, currentSoundName(),
                                            getLookAndFeel());
    menu.addSeparator();
    // Its action opens the save chooser when the item is picked.
    menu.addItem (juce::CharPointer_UTF8 ("SAVE SOUND AS\xe2\x80\xa6"), [this] { saveSoundAsWithChooser(); });
    return menu;
}

void SynthEngineComponent::pickPresetAction()
{
    // Taken from the same factory list that createMenu numbers its items by, so ids from
    // factory.size() + 1 upward map to user sounds.
    const int firstUserId = processor.soundLibrary.getNames().size() + 1;
    // The menu opens at the sound name button. The callback checks a SafePointer because the page
    // may be deleted while the menu is open.
    createSoundMenu().showMenuAsync (PresetBrowsing::menuOptions (presets.soundName),
                                     [page = juce::Component::SafePointer<SynthEngineComponent> (this),
                                      firstUserId] (int result)
    {
        if (page != nullptr)
            page->handleSoundMenuResult (result, firstUserId);
    });
}

void SynthEngineComponent::handleSoundMenuResult (int result, int firstUserId)
{
    if (const auto target = PresetBrowsing::targetOfMenuResult (result, firstUserId))
        loadTarget (*target);
}

void SynthEngineComponent::randomPresetAction()
{
    const int factoryCount = processor.soundLibrary.getNames().size();
    checkIfUserPresetsListHasChanged();
    const int userCount = userSoundNames.size();
    // jmax keeps nextInt's argument at least 1 when both lists are empty. Example: 10 factory and
    // 3 user sounds give r in 0 to 12. Values 0 to 9 load factory sounds, and 10 to 12 load user
    // sounds 0 to 2.
    const int r = random.nextInt (juce::jmax (1, factoryCount + userCount));
    if (r < factoryCount)
        loadFactorySound (r);
    else
        loadUserPartPreset (juce::jlimit (0, userCount, r - factoryCount));
}

void SynthEngineComponent::loadUserPartPreset (int index)
{
    // An index outside the cached list, or an empty name, loads nothing.
    const auto name = juce::isPositiveAndBelow (index, userSoundNames.size()) ? userSoundNames[index] : juce::String();
    if (name.isEmpty())
        return;
    const auto file = juce::File (getPartPresetFolder().getFullPathName() + "/" + name + "."
                                  + PresetsManager::soundExtension);
    // When parse gives no element, the part is left unchanged.
    if (auto element = pgrn::SafeXml::parse (file))
        loadSoundPreset (element.get());
}

void SynthEngineComponent::loadSoundPreset (const juce::XmlElement* element)
{
    SoundPreset::applyToPart (element, partIndex, processor.parameters, processor.partSoundNames,
                              processor.randomizer.hostIsAbletonLive);
}

juce::Result SynthEngineComponent::saveSoundAs (const juce::File& chosen)
{
    const auto file = PresetBrowsing::withPresetExtension (chosen, PresetsManager::soundExtension);
    const auto name = file.getFileNameWithoutExtension();
    auto element = SoundPreset::createFromPart (partIndex, processor.parameters, name);
    // createDirectory also succeeds when the folder already exists. The file is written only after
    // that, and a failure of either step returns the message that the chooser's alert shows.
    if (! file.getParentDirectory().createDirectory() || ! element->writeTo (file))
        return juce::Result::fail ("Could not write the sound file " + file.getFullPathName());
    // The part takes the new name only after the write has succeeded. The list is then rebuilt so
    // the new file can be browsed at once.
    processor.partSoundNames.set (partIndex, name);
    userSoundNames = createUserPresetsNamesArray();
    return juce::Result::ok();
}

void SynthEngineComponent::saveSoundAsWithChooser()
{
    // A part with no name suggests "Sound" in the sounds folder, with the sound extension added.
    const auto name = currentSoundName().isNotEmpty() ? currentSoundName() : juce::String ("Sound");
    const auto suggested = PresetBrowsing::withPresetExtension (getPartPresetFolder().getChildFile (name),
                                                                PresetsManager::soundExtension);
    PresetBrowsing::launchSaveChooser (saveChooser, *this, "SAVE SOUND AS", suggested, soundFilePattern(),
                                       [this] (const juce::File& file) { return saveSoundAs (file); });
}
} // namespace torvanel
