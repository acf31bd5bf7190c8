/*
 * Eleven fixed colours, all fully opaque (alpha byte ff), held as inline static members so that
 * every file including this header shares one definition.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace pgrn::gui
{
// The GUI library's palette: the look-and-feel, the panel backgrounds and module frames.
struct PGColourPalette
{
    static inline const juce::Colour blue { 0xff2660a4 };
    static inline const juce::Colour green { 0xff77ff94 };
    static inline const juce::Colour yellow { 0xfffdca40 };
    static inline const juce::Colour red { 0xffee6c4d };
    static inline const juce::Colour teal { 0xff28afb0 };
    static inline const juce::Colour pink { 0xffd14081 };
    static inline const juce::Colour purple { 0xff6564db };
    static inline const juce::Colour grey { 0xff5f5f5f };
    static inline const juce::Colour lightGrey { 0xff8f8f8f };
    // By brightness: lightGrey (0x8f), grey (0x5f), mediumGrey (0x34), darkGrey (0x19).
    static inline const juce::Colour mediumGrey { 0xff343434 };
    static inline const juce::Colour darkGrey { 0xff191919 };
};
} // namespace pgrn::gui
