#pragma once

#include "engine/PluginProcessor.h"
#include "gui/LogoComponent.h"
#include "gui/NoteValueControl.h"
#include "gui/UIControlFactory.h"
#include "pgrn/gui/MultiIconToggleControl.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>
#include <vector>

namespace torvanel::snapshot
{
// Every control of the toolkit in its states on one board, for looking at the whole.
class ToolkitGallery : public juce::Component
{
public:
    explicit ToolkitGallery (TorvanelAudioProcessor& processor);
    ~ToolkitGallery() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    struct Row
    {
        juce::String title;
        std::vector<juce::Component*> cells;
        std::vector<juce::String> captions;
        int cellWidth, cellHeight;
    };

    template <typename ComponentType>
    ComponentType& keep (std::unique_ptr<ComponentType> component);
    Row& addRow (const juce::String& title, int cellWidth, int cellHeight);
    void addCell (Row& row, juce::Component& component, const juce::String& caption);

    void addKnobs();
    void addProbabilitySliders();
    void addIconButtons();
    void addFilterToggleAndNotes();
    void addTextButtonsAndBoxes();
    void addLogos();

    TorvanelAudioProcessor& processor;
    std::vector<std::unique_ptr<juce::Component>> owned;
    std::vector<Row> rows;
};

// Renders the gallery at `scale` into a PNG file; returns an error message or empty.
juce::String writeGallery (const juce::File& file, float scale);
} // namespace torvanel::snapshot
