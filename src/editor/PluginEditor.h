#pragma once

#include "editor/MainComponent.h"
#include "editor/TorvanelPanelLayout.h"
#include "pgrn/gui/PGLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

class TorvanelAudioProcessor;

// The editor window: one 860 x 630 panel scaled to the window, which keeps that aspect
// ratio and remembers its size in the settings file.
class TorvanelAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit TorvanelAudioProcessorEditor (TorvanelAudioProcessor& processor);
    ~TorvanelAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    torvanel::MainComponent& getMainComponent() noexcept { return mainComponent; }
    juce::TooltipWindow& getTooltipWindow() noexcept { return tooltipWindow; }

    static constexpr const char* widthKey = "editor_width";
    static constexpr const char* heightKey = "editor_height";
    static constexpr int tooltipDelayMs = 700;

private:
    // The window size to open at from a stored one. A size the window could not take (from a
    // damaged or hand-edited settings file: narrower than a quarter or wider than eight times
    // the panel) gives the panel's own size; a height off the panel's aspect follows the width.
    juce::Point<int> sizeToRestore (int storedWidth, int storedHeight) const;

    TorvanelAudioProcessor& processor;
    pgrn::gui::PGLookAndFeel lookAndFeel;
    torvanel::TorvanelPanelLayout layout;
    torvanel::MainComponent mainComponent;
    // The hover help of every control. A child of the window rather than of the scaled panel,
    // so its text stays readable at any window size; it draws with the editor's look.
    juce::TooltipWindow tooltipWindow { this, tooltipDelayMs };
};
