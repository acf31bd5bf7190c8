/*
 * Connects learnable controls and map files to the CCMapper. registerTarget subscribes to a
 * control's change messages. The callback then reads which request flag the control's menu set,
 * clears it, and calls the mapper for that control's parameter. saveMap and loadMap open
 * asynchronous choosers on the documents folder, filtered to .mpcc, and pass the chosen file to
 * writeMapTo or readMapFrom.
 */
#include "gui/CCMapperUIManager.h"

namespace torvanel
{
namespace
{
const char* const mapFilePattern = "*.mpcc";

juce::File documentsFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}
} // namespace

CCMapperUIManager::CCMapperUIManager (CCMapper& mapper) : ccMapper (mapper) {}
CCMapperUIManager::~CCMapperUIManager() = default;

void CCMapperUIManager::registerTarget (MIDITarget& target, const juce::String& parameterID)
{
    target.parameterID = parameterID;
    // Each change message from the target reaches changeListenerCallback, which finds the
    // parameter through the identifier stored here.
    target.addChangeListener (this);
}

void CCMapperUIManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Change messages from any other broadcaster are ignored.
    auto* target = dynamic_cast<MIDITarget*> (source);
    if (target == nullptr)
        return;

    // Assign is checked first. If both flags were set, this message handles only assign, and clear
    // stays set until the next message.
    if (target->assignRequested)
    {
        target->assignRequested = false;
        ccMapper.assignLastController (target->parameterID);
    }
    else if (target->clearRequested)
    {
        target->clearRequested = false;
        ccMapper.clearMapping (target->parameterID);
    }
}

void CCMapperUIManager::saveMap()
{
    // The chooser is kept as a member because launchAsync returns at once, and the dialog must
    // live until its callback runs.
    saveChooser = std::make_unique<juce::FileChooser> ("SAVE MIDI MAP", documentsFolder(), mapFilePattern);
    const int flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                      | juce::FileBrowserComponent::warnAboutOverwriting;
    saveChooser->launchAsync (flags, [this] (const juce::FileChooser& chooser)
    {
        const auto file = chooser.getResult();
        // A cancelled dialog gives the empty File, and then nothing is written.
        if (file != juce::File())
            writeMapTo (file);
    });
}

void CCMapperUIManager::loadMap()
{
    loadChooser = std::make_unique<juce::FileChooser> ("LOAD MIDI MAP", documentsFolder(), mapFilePattern);
    const int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    loadChooser->launchAsync (flags, [this] (const juce::FileChooser& chooser)
    {
        const auto file = chooser.getResult();
        if (file != juce::File())
            readMapFrom (file);
    });
}

// Failures are silent: the map keeps what it had.
void CCMapperUIManager::writeMapTo (const juce::File& file) const { ccMapper.saveMapToFile (file); }
void CCMapperUIManager::readMapFrom (const juce::File& file) { ccMapper.loadMapFromFile (file); }
} // namespace torvanel
