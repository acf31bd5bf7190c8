#pragma once

#include <juce_core/juce_core.h>

namespace torvanel::snapshot
{
struct EditorSnapshotOptions
{
    juce::String kit;      // a factory kit name; empty: the kit the instrument starts with
    int part = 0;          // the selected part, 0 to 11
    float scale = 1.0f;    // window width / 860
    juce::String hover;    // the accessibility title of a control to show the tooltip of; empty: none
};

// Renders the editor window as a host would show it into a PNG file; returns an error or empty.
juce::String writeEditorSnapshot (const juce::File& file, const EditorSnapshotOptions& options);
} // namespace torvanel::snapshot
