#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvanel
{
// A label for a sound name in a narrow space. Its text stays the whole name; what it draws
// keeps what tells sounds apart: the whole name if it fits at a legible size, else the name
// without its family prefix ("SYNTH_", "KICK_"), else that shortened from its middle so that
// the end, where the numbers of a family's sounds are, stays in view.
class SoundNameLabel : public juce::Label
{
public:
    // The smallest type a name is drawn in, and the smallest that still shows its family.
    static constexpr float minimumFontHeight = 9.0f;
    static constexpr float familyKeptDownTo = 10.0f;

    struct Fitted
    {
        juce::String text;
        float fontHeight;
    };
    // What a name shows as in `width` pixels, in `font` or in it shrunk to no less than the minimum height.
    static Fitted fit (const juce::String& name, const juce::Font& font, float width);
    // The name without its family prefix (a leading word in capitals and its underscore), or the name.
    static juce::String withoutFamily (const juce::String& name);

    Fitted fitted() const;
    void paint (juce::Graphics&) override;
};
} // namespace torvanel
