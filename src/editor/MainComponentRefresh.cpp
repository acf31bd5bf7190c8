/*
 * Keeps the panel in step with the processor on each timer tick, and paints the mixer strips. The
 * tick handles a pending program change, then copies the routing flag, the part sound names and
 * the kit name into their controls. Text is set only when it differs. Each tick ends by repainting
 * the mixer band, where `drawMixerChannelPanel` tints each strip by its part's level through
 * `levelLightAlpha`.
 */
#include "editor/MainComponent.h"

#include "engine/PluginProcessor.h"
#include "gui/SynthEngineComponent.h"
#include "pgrn/gui/PGColourPalette.h"

// The timer's refresh: on every tick the panel takes over what the processor changed on its own
// (a program change, the routing, part sound names, the kit name) and repaints the mixer band,
// whose level lights follow the parts' levels.
namespace torvanel
{
void MainComponent::timerCallback()
{
    // Pending program changes are handled here, on the message thread, once per tick.
    processor.handlePendingProgramChange();

    const juce::String routing = processor.multiOutEnabled ? "MULTI" : "MAIN";
    if (globalButtons.routing.getButtonText() != routing)
        globalButtons.routing.setButtonText (routing);

    for (int i = 0; i < numParts; ++i)
    {
        // Every part's page refreshes on every tick, whether or not its tab is shown.
        if (auto* page = soundEditor (i))
            page->refresh();
        auto& label = *mixerStrips[(size_t) i]->nameLabel;
        const auto& name = processor.partSoundNames[i];
        if (label.getText() != name)
            label.setText (name, juce::dontSendNotification);
    }

    if (presetControls.kitName.getButtonText() != processor.currentKitName)
        presetControls.kitName.setButtonText (processor.currentKitName);

    // Only the mixer band is repainted, clipped to the panel's bounds.
    repaint (layout.mixerBand.getIntersection (getLocalBounds()));
}

juce::uint8 MainComponent::levelLightAlpha (float level)
{
    // A NaN or infinite level counts as 0, and the level is clamped to 0 to 1.
    const float v = juce::jlimit (0.0f, 1.0f, std::isfinite (level) ? level : 0.0f);
    // A square-root curve scaled by 0.6. Level 1.0 gives 0.6, which is alpha 153; level 0.04 gives
    // 0.12, which is alpha 31.
    const float a = std::sqrt (v) * 0.6f;
    if (a <= 0.0f)
        return 0;
    if (a >= 1.0f)
        return 255;
    return (juce::uint8) juce::roundToInt (a * 255.0f);
}

void MainComponent::drawMixerChannelPanel (juce::Graphics& g, juce::Rectangle<int> strip, int partIndex)
{
    const auto colour = partColours[(size_t) partIndex];
    // Shrinks the strip by `by` on every side, with sizes clamped at 0.
    const auto inset = [&strip] (int by)
    {
        return juce::Rectangle<int> (strip.getX() + by, strip.getY() + by, juce::jmax (0, strip.getWidth() - 2 * by),
                                     juce::jmax (0, strip.getHeight() - 2 * by));
    };
    g.setColour (juce::Colours::black);
    g.fillRect (strip);
    g.setColour (pgrn::gui::PGColourPalette::darkGrey);
    g.fillRect (inset (1));

    float brightness = 1.0f;
    // The selected strip gets a ring in its part colour at alpha 0x99 and an inner area 1.5 times
    // brighter.
    if (partIndex == currentPart)
    {
        g.setColour (colour.withAlpha ((juce::uint8) 0x99));
        g.fillRect (inset (1));
        brightness = 1.5f;
    }
    g.setColour (pgrn::gui::PGColourPalette::darkGrey.withMultipliedBrightness (brightness));
    g.fillRect (inset (2));

    // Reads the part's level from the processor's atomic and tints the inner area with it.
    g.setColour (colour.withAlpha (levelLightAlpha (processor.partLevels[(size_t) partIndex].load())));
    g.fillRect (inset (2));

    g.setColour (colour);
    // A 10-unit bar in the part colour, 2 units above the strip's bottom and inset 2 units on each
    // side.
    g.fillRect (strip.getX() + 2, strip.getBottom() - 12, juce::jmax (0, strip.getWidth() - 4), 10);
}
} // namespace torvanel
