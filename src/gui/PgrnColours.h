/*
 * Named colour constants shared by the GUI. As static inline members of a struct they need no
 * separate definition file, and every file that includes this header sees the same objects.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace torvanel
{
// The product's palette: part colours, labels and tab outlines.
struct PgrnColours
{
    // Each value is a 32-bit ARGB integer, the form juce::Colour takes.
    static inline const juce::Colour blue { 0xff1c91ab };
    static inline const juce::Colour green { 0xff199143 };
    static inline const juce::Colour yellow { 0xffccb51f };
    static inline const juce::Colour red { 0xffd8504d };
    static inline const juce::Colour orange { 0xffc67624 };
    static inline const juce::Colour lime { 0xff96ca30 };
    static inline const juce::Colour teal { 0xff4bc89a };
    static inline const juce::Colour pink { 0xffdd42c2 };
    static inline const juce::Colour purple { 0xff9731c2 };
    static inline const juce::Colour grey { 0xff303030 };
    static inline const juce::Colour dark_grey { 0xff272727 };
    static inline const juce::Colour light_grey { 0xffbdbdbd };
};
} // namespace torvanel
