/*
 * Derives every region of the main panel from the sound editor's size, in design units that the
 * editor later scales. Top to bottom come the sound editor (height h), a 180-unit mixer band, a
 * 40-unit function row at h + 190, and a 60-unit footer at h + 250, for a total height of h + 310.
 * The function row's cells and captions are then cut out of its left part.
 */
#include "editor/TorvanelPanelLayout.h"

namespace torvanel
{
TorvanelPanelLayout::TorvanelPanelLayout()
{
    const int w = soundEditor.width, h = soundEditor.height;
    width = w;
    height = h + 310;
    soundEditorArea = { 0, 0, w, h };
    // The band is 852 wide and centred, and its twelve strips are 71 each.
    mixerBand = { (w - 852) / 2, h, 852, 180 };
    stripWidth = mixerBand.getWidth() / stripCount;
    firstStrip = mixerBand.withWidth (stripWidth);
    // The right ninth of the row holds the output control, and the left part holds the groups.
    functionRowLeft = { 0, h + 190, w - w / 9, 40 };
    functionRowRight = { w - w / 9, h + 190, w / 9, 40 };
    footer = { 0, h + 250, w, 60 };

    const int left = functionRowLeft.getWidth(), rowY = functionRowLeft.getY();
    // The fourth group takes what the others leave, so the widths sum exactly to `left`. With left
    // = 900 they are 300, 225, 225 and 150.
    const int groupWidths[] = { left / 3, left / 4, left / 4, left - left / 3 - 2 * (left / 4) };
    for (int i = 0, x = 0; i < 4; x += groupWidths[i], ++i)
        groupCells[i] = { x, rowY, groupWidths[i], 26 };

    // Three ninths fill the first group exactly, since 3 × left/9 is left/3 (up to integer
    // rounding).
    for (int i = 0; i < 3; ++i)
        buttonCells[i] = { i * (left / 9), rowY, left / 9, 26 };
    // Cells 3 and 4 share group 1 and cells 5 and 6 share group 2, each left/8 wide, so two fill a
    // quarter. Cell 7 is the whole last group.
    for (int i = 0; i < 4; ++i)
        buttonCells[3 + i] = { groupCells[i < 2 ? 1 : 2].getX() + (i % 2) * (left / 8), rowY, left / 8, 26 };
    buttonCells[7] = groupCells[3];

    for (int i = 0; i < 4; ++i)
        groupCaptions[i] = { groupCells[i].getX() + (groupCells[i].getWidth() - captionWidth) / 2, h + 222,
                             captionWidth, captionHeight };

    // The top half of the right area holds the caption and the bottom half holds the slider.
    outputCaptionArea = functionRowRight.withHeight (functionRowRight.getHeight() / 2);
    outputSliderArea = functionRowRight.translated (0, functionRowRight.getHeight() / 2);

    const int kitWidth = w / 10 * 3;
    // The kit name is three tenths of the width, centred, and 17 units into the footer. Its arrows
    // are 24-unit squares 4 units either side.
    kitName = { (w - kitWidth) / 2, footer.getY() + (60 - 45) / 2 + 10, kitWidth, 24 };
    previousKit = { kitName.getX() - 4 - 24, kitName.getY(), 24, 24 };
    nextKit = { kitName.getRight() + 4, kitName.getY(), 24, 24 };
}
} // namespace torvanel
