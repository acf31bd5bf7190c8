#pragma once

#include "engine/CCMapper.h"
#include "gui/MIDITarget.h"

#include <memory>

namespace torvanel
{
// The editor side of MIDI learn: turns a learn-menu choice on a control into a change of
// the processor's controller map, and saves and loads whole maps through file choosers.
class CCMapperUIManager : public juce::ChangeListener
{
public:
    explicit CCMapperUIManager (CCMapper& mapper);
    ~CCMapperUIManager() override;

    // Makes `target` learnable for `parameterID`.
    void registerTarget (MIDITarget& target, const juce::String& parameterID);

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void saveMap();
    void loadMap();

    // The choosers' completion steps, also used without a dialog.
    void writeMapTo (const juce::File& file) const;
    void readMapFrom (const juce::File& file);

private:
    CCMapper& ccMapper;
    std::unique_ptr<juce::FileChooser> saveChooser;
    std::unique_ptr<juce::FileChooser> loadChooser;
};
} // namespace torvanel
