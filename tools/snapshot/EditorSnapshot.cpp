#include "EditorSnapshot.h"

#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"

namespace torvanel::snapshot
{
juce::String writeEditorSnapshot (const juce::File& file, const EditorSnapshotOptions& options)
{
    TorvanelAudioProcessor processor;
    if (options.kit.isNotEmpty())
    {
        const int index = processor.kitLibrary.indexOf (options.kit);
        if (index < 0)
            return "no factory kit named " + options.kit;
        processor.loadFactoryKit (index);
        processor.refreshPartSoundNamesFromState();
    }
    processor.selectedPart = options.part;
    // Without a settings file the editor neither reads nor stores a window size, so a
    // picture at another scale leaves the user's own editor size alone.
    processor.settings.reset();

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto& main = dynamic_cast<TorvanelAudioProcessorEditor&> (*editor).getMainComponent();
    editor->setSize (juce::roundToInt (860.0f * options.scale), juce::roundToInt (630.0f * options.scale));
    main.timerCallback();

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
        return "cannot write " + file.getFullPathName();
    return {};
}
} // namespace torvanel::snapshot
