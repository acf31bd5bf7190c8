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

    static constexpr const char* widthKey = "editor_width";
    static constexpr const char* heightKey = "editor_height";

private:
    TorvanelAudioProcessor& processor;
    pgrn::gui::PGLookAndFeel lookAndFeel;
    torvanel::TorvanelPanelLayout layout;
    torvanel::MainComponent mainComponent;
};
