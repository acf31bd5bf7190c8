#pragma once

#include "editor/PluginEditor.h"
#include "engine/PluginProcessor.h"
#include "gui/SynthEngineComponent.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <memory>

namespace gui_testing
{
// Paints a component (and its children) into a fresh image, over `background`.
inline juce::Image paintToImage (juce::Component& component, juce::Colour background = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (background);
    component.paintEntireComponent (g, false);
    return image;
}

// The point at `distance` from `centre` in the direction of `angle` (0 at twelve o'clock, clockwise).
inline juce::Point<int> pointAt (juce::Point<float> centre, float angle, float distance)
{
    return { (int) std::floor (centre.x + distance * std::sin (angle)),
             (int) std::floor (centre.y - distance * std::cos (angle)) };
}

inline juce::Colour pixel (const juce::Image& image, juce::Point<int> p) { return image.getPixelAt (p.x, p.y); }

// A mouse event on `component` at `position`, as the framework would deliver it.
inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                                    juce::Point<float> downPosition, juce::ModifierKeys mods = {},
                                    bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                             now, downPosition, now, 1, dragged);
}

inline const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
inline const juce::ModifierKeys altLeftButton { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier };

// A press and release at one point.
inline void click (juce::Component& component, juce::Point<float> at, juce::ModifierKeys mods = leftButton)
{
    component.mouseDown (mouseEvent (component, at, at, mods));
    component.mouseUp (mouseEvent (component, at, at, mods));
}

// A press, a drag by `offset` and a release.
inline void drag (juce::Component& component, juce::Point<float> from, juce::Point<float> offset)
{
    component.mouseDown (mouseEvent (component, from, from, leftButton));
    component.mouseDrag (mouseEvent (component, from + offset, from, leftButton, true));
    component.mouseUp (mouseEvent (component, from + offset, from, leftButton, true));
}

// Counts what a host would see of parameter changes: values and change gestures.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    int begins = 0, changes = 0;
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { begins += starting ? 1 : 0; }
};

// An instrument with its editor open.
struct EditorFixture : ::testing::Test
{
    TorvanelAudioProcessor processor;
    std::unique_ptr<TorvanelAudioProcessorEditor> editor;

    EditorFixture() { open(); }
    // Closes the window first, as a host does, then opens a new one.
    void open()
    {
        editor.reset();
        editor.reset (dynamic_cast<TorvanelAudioProcessorEditor*> (processor.createEditor()));
    }
    torvanel::MainComponent& main() { return editor->getMainComponent(); }
    torvanel::SynthEngineComponent& page (int part) { return *main().soundEditor (part); }
};

// Lets queued messages (change messages, async calls) run.
inline void runMessages (int milliseconds = 30)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace gui_testing
