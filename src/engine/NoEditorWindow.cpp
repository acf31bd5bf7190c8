#include "engine/PluginProcessor.h"

// Programs without a display (the render tool, the engine's tests, the fuzz targets) link
// this in place of editor/EditorWindow.cpp: their processor has no editor window to open.
juce::AudioProcessorEditor* torvanel::createEditorWindow (TorvanelAudioProcessor&)
{
    return nullptr;
}
