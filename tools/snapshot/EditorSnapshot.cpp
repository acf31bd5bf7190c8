#include "EditorSnapshot.h"

#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"

namespace torvanel::snapshot
{
namespace
{
// The titled control among the visible ones (the selected part's page, not the hidden ones).
juce::Component* findVisible (juce::Component& parent, const juce::String& title)
{
    for (auto* child : parent.getChildren())
    {
        if (! child->isVisible())
            continue;
        if (child->getTitle() == title)
            return child;
        if (auto* found = findVisible (*child, title))
            return found;
    }
    return nullptr;
}

// Shows the tooltip that resting the mouse on the centre of the titled control brings up.
juce::String showTooltip (TorvanelAudioProcessorEditor& editor, const juce::String& title)
{
    auto* control = findVisible (editor, title);
    if (control == nullptr)
        return "no control titled " + title + " is showing";
    const auto centre = control->getLocalBounds().getCentre();
    auto& panel = editor.getMainComponent(); // the window itself is not shown, its panel is
    auto* underMouse = dynamic_cast<juce::TooltipClient*> (panel.getComponentAt (panel.getLocalPoint (control, centre)));
    const auto tip = underMouse != nullptr ? underMouse->getTooltip() : juce::String();
    if (tip.isEmpty())
        return "the control titled " + title + " has no tooltip";
    editor.getTooltipWindow().displayTip (editor.getLocalPoint (control, centre), tip);
    return {};
}
} // namespace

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
    if (options.hover.isNotEmpty())
        if (const auto error = showTooltip (dynamic_cast<TorvanelAudioProcessorEditor&> (*editor), options.hover);
            error.isNotEmpty())
            return error;

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
        return "cannot write " + file.getFullPathName();
    return {};
}
} // namespace torvanel::snapshot
