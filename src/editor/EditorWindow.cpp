#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"

// Programs with a display (the plug-ins, the editor's tests, the snapshot tool) link this,
// so that their processor opens the editor; programs without one link NoEditorWindow.cpp.
juce::AudioProcessorEditor* torvanel::createEditorWindow (TorvanelAudioProcessor& processor)
{
    return new TorvanelAudioProcessorEditor (processor);
}
