#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace pgrn::gui
{
// An icon per state of a choice parameter; each click shows the next state and writes its
// index to the parameter, cycling back to the first after the last.
class MultiIconToggleControl : public juce::Component
{
public:
    // The invisible hit area over the whole control.
    class TransparentButton : public juce::TextButton
    {
    public:
        void paint (juce::Graphics&) override {}
    };

    MultiIconToggleControl (const juce::String& parameterID, juce::AudioProcessorValueTreeState& store);
    ~MultiIconToggleControl() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void addIcon (std::unique_ptr<juce::Drawable> icon);
    int getNumIcons() const noexcept { return static_cast<int> (icons.size()); }
    juce::Drawable* getIcon (int index) const;

    int getCurrentIndex() const noexcept { return currentIndex; }
    void setCurrentIndex (int index);

    // Follows a change of the parameter made elsewhere; ignored while a click writes it.
    void refreshFromParameter();

    TransparentButton& getOverlayButton() noexcept { return overlay; }

private:
    void clickStep();

    std::vector<std::unique_ptr<juce::Drawable>> icons;
    TransparentButton overlay;
    int currentIndex = 0;
    juce::String parameterID;
    juce::AudioProcessorValueTreeState& store;
    bool updating = false;
};
} // namespace pgrn::gui
