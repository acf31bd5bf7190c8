/*
 * Routes every button click on the panel to the action it stands for. `buttonClicked` matches the
 * button by address in a fixed order, and the mixer strips' focus buttons are the fallback. The
 * PART and CLEAR actions work on the tab shown at the time of the click.
 */
#include "editor/MainComponent.h"

#include "engine/PluginProcessor.h"
#include "gui/SynthEngineComponent.h"
#include "presets/ParametersRandomizer.h"

// The function row (RANDOM, PART, CLEAR, routing), the kit browser's buttons and the mixer
// strips' focus buttons all report here; each click is passed on to the section that acts on it.
namespace torvanel
{
void MainComponent::clearAllParts (const char* baseName)
{
    // CLEAR sets the named parameter (Mute or Solo) of every part to 0.
    for (int part = 0; part < numParts; ++part)
        setParameterWithHostNotification (partParameterId (part, baseName), 0.0f,
                                          processor.randomizer.hostIsAbletonLive, processor.parameters);
}

void MainComponent::selectPart (int partIndex)
{
    // `currentPart` is set before the tab changes, so the strip highlight and clone use the new
    // part.
    currentPart = partIndex;
    partTabs.setCurrentTabIndex (partIndex, true);
}

void MainComponent::buttonClicked (juce::Button* button)
{
    auto& b = globalButtons;
    auto& kit = presetControls;
    // The copy and paste target is the tab on screen.
    const int selected = partTabs.getCurrentTabIndex();
    if (button == &b.routing)
        processor.multiOutEnabled = ! processor.multiOutEnabled;
    else if (button == &b.trig)
        processor.randomizer.randomizeParameters (ParametersRandomizer::triggerProbabilityList);
    else if (button == &b.param)
        for (int list = 0; list < numParts; ++list)
            processor.randomizer.randomizeParameters (list);
    else if (button == &b.sound)
        randomizeAllPartPresets();
    else if (button == &b.copy)
        copyDataFromPart (selected);
    else if (button == &b.paste)
        pasteDataToPart (selected);
    else if (button == &b.mute)
        clearAllParts ("Mute");
    else if (button == &b.solo)
        clearAllParts ("Solo");
    else if (button == &kit.kitName)
        pickPresetAction();
    else if (button == kit.previousKit.get())
        previousPresetAction();
    else if (button == kit.nextKit.get())
        nextPresetAction();
    else if (button == kit.menu.get())
    {
        juce::PopupMenu menu;
        fillConfigMenu (menu);
        // The menu is shown asynchronously; its items' lambdas run after this method returns.
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (kit.menu.get()).withMinimumWidth (60));
    }
    else
        for (int i = 0; i < numParts; ++i)
            if (button == &mixerStrips[(size_t) i]->focus)
                selectPart (i);
}

void MainComponent::randomizeAllPartPresets()
{
    // Each part's page picks its own random preset; parts without a page are skipped.
    for (int part = 0; part < numParts; ++part)
        withSoundEditor (part, [] (SynthEngineComponent& page) { page.randomPresetAction(); });
}
} // namespace torvanel
