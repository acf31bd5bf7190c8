#pragma once

#include "gui/SynthEngineComponentLayout.h"

namespace torvanel
{
// The main panel's geometry in design units, derived from the sound editor's size.
struct TorvanelPanelLayout
{
    TorvanelPanelLayout();

    SynthEngineComponentLayout soundEditor;
    int width, height;
    juce::Rectangle<int> soundEditorArea;
    int tabBarDepth = 0;
    juce::Rectangle<int> mixerBand;
    int stripCount = 12, stripWidth;
    juce::Rectangle<int> firstStrip;
    juce::Rectangle<int> functionRowLeft, functionRowRight, footer;
    juce::Rectangle<int> groupCells[4];
    juce::Rectangle<int> buttonCells[8]; // TRIG, PARAM, SOUND, COPY, PASTE, MUTE, SOLO, routing
    int actionButtonWidth = 60, actionButtonHeight = 20;
    int captionWidth = 60, captionHeight = 13;
    juce::Rectangle<int> groupCaptions[4];
    juce::Rectangle<int> outputCaptionArea, outputSliderArea;
    juce::Rectangle<int> kitName, previousKit, nextKit;
    int iconSize = 24;
    int separatorOffset = 20;

    juce::Rectangle<int> strip (int index) const { return firstStrip.translated (stripWidth * index, 0); }
};
} // namespace torvanel
