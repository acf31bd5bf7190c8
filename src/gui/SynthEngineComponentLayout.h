/*
 * Holds the fixed pixel geometry of a sound editor page and derives every module, cell and control
 * rectangle from it. moduleFrame steps across moduleArea one moduleWidth at a time, moduleContent
 * drops the title strip, and cell splits that content into a 2 x 2 grid. knobIn, iconButtonIn,
 * labelAbove and probSliderUnder then place controls relative to a cell or a knob. Every method is
 * const and reads only these fields, so rectangles can be recomputed at any time.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace torvanel
{
// The geometry of a sound editor page: a header strip over five modules of 2 x 2 cells.
struct SynthEngineComponentLayout
{
    // numModules times moduleWidth (5 x 170 = 850) equals moduleArea's width, so changing one
    // means changing the other.
    static constexpr int numModules = 5;

    int width = 860, height = 320;
    juce::Rectangle<int> header { 5, 5, 850, 40 };
    juce::Rectangle<int> previousSoundCell { 7, 5, 24, 40 }, soundNameCell { 39, 5, 200, 40 },
        nextSoundCell { 247, 5, 24, 40 }, randomSoundCell { 279, 5, 24, 40 };
    juce::Rectangle<int> amountCell { 800, 5, 55, 40 };
    juce::Rectangle<int> moduleArea { 5, 45, 850, 270 };
    // moduleArea's height minus the title strip (270 - 20 = 250) holds exactly two rows of
    // cellHeight 125, and two cellWidth 85 columns fill the 170 module width.
    int moduleWidth = 170, moduleTitleHeight = 20;
    int cellWidth = 85, cellHeight = 125;
    int knobSize = 40, iconButtonSize = 24;
    int labelWidth = 77, labelHeight = 22, labelGap = 4;
    int probSliderWidth = 77, probSliderHeight = 10, probSliderGap = 2;
    int fineTuneKnobSize = 26;
    int noteDisplayWidth = 50, noteDisplayHeight = 20;
    int amountDisplayWidth = 50, amountDisplayHeight = 22;

    juce::Rectangle<int> moduleFrame (int module) const
    {
        // For module 2 this gives x = 5 + 170 * 2 = 345, y = 45, size 170 x 270.
        return { moduleArea.getX() + moduleWidth * module, moduleArea.getY(), moduleWidth, moduleArea.getHeight() };
    }
    juce::Rectangle<int> moduleTitle (int module) const { return moduleFrame (module).withHeight (moduleTitleHeight); }
    juce::Rectangle<int> moduleContent (int module) const
    {
        return moduleFrame (module).withTrimmedTop (moduleTitleHeight);
    }
    // Cells 0 to 3: top-left, top-right, bottom-left, bottom-right.
    juce::Rectangle<int> cell (int module, int index) const
    {
        const auto content = moduleContent (module);
        // index % 2 picks the column and index / 2 the row, so cell (3, 3) starts at x = 515 + 85
        // = 600 and y = 65 + 125 = 190; an index above 3 is not checked and lands below the
        // module.
        return { content.getX() + cellWidth * (index % 2), content.getY() + cellHeight * (index / 2), cellWidth,
                 cellHeight };
    }
    juce::Rectangle<int> knobIn (juce::Rectangle<int> c) const { return centred (c, knobSize, knobSize); }
    juce::Rectangle<int> iconButtonIn (juce::Rectangle<int> c) const { return centred (c, iconButtonSize, iconButtonSize); }
    juce::Rectangle<int> labelAbove (juce::Rectangle<int> knob) const
    {
        // The label is wider than the knob, so its x offset is (40 - 77) / 2 = -18, hanging 18 px
        // past the knob's left edge.
        return { knob.getX() + (knob.getWidth() - labelWidth) / 2, knob.getY() - labelGap - labelHeight, labelWidth,
                 labelHeight };
    }
    juce::Rectangle<int> probSliderUnder (juce::Rectangle<int> c, juce::Rectangle<int> knob) const
    {
        // The slider is centred on the cell rather than the knob: (85 - 77) / 2 = 4 px in from the
        // cell's left.
        return { c.getX() + (c.getWidth() - probSliderWidth) / 2, knob.getBottom() + probSliderGap, probSliderWidth,
                 probSliderHeight };
    }

    static juce::Rectangle<int> centred (juce::Rectangle<int> area, int w, int h)
    {
        // Integer division drops the odd pixel, so a 40 px knob in an 85 px cell sits 22 px from
        // the left and 23 px from the right.
        return { area.getX() + (area.getWidth() - w) / 2, area.getY() + (area.getHeight() - h) / 2, w, h };
    }
};
} // namespace torvanel
