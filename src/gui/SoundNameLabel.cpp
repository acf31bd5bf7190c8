/*
 * Draws a sound name fitted to the label's width while the label's text keeps the whole name.
 * paint calls fitted(), which passes the text, the font and the width inside the border to the
 * static fit. fit tries the full name, then the name without its family, then a middle cut.
 */
#include "gui/SoundNameLabel.h"

#include <optional>

namespace torvanel
{
namespace
{
// Heights are tried in half-pixel steps downward from the font's own height.
constexpr float fontStep = 0.5f;
const juce::String ellipsis = juce::String::fromUTF8 ("\xe2\x80\xa6");
} // namespace

juce::String SoundNameLabel::withoutFamily (const juce::String& name)
{
    const int underscore = name.indexOfChar ('_');
    const auto family = name.substring (0, underscore);
    // "KICK_808" loses "KICK_" and becomes "808". "Kick_1" (lower case), "808_A" (no letter), "_X"
    // and "KICK_" stay whole. With no underscore, indexOfChar gives -1 and the name is kept.
    const bool isFamily = underscore > 0 && underscore < name.length() - 1
                          && family.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")
                          && family.containsAnyOf ("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    return isFamily ? name.substring (underscore + 1) : name;
}

SoundNameLabel::Fitted SoundNameLabel::fit (const juce::String& name, const juce::Font& font, float width)
{
    const auto fits = [&] (const juce::String& text, float height)
    { return font.withHeight (height).getStringWidthFloat (text) <= width; };
    const auto largestFittingHeight = [&] (const juce::String& text, float smallest) -> std::optional<float>
    {
        // If the font is already smaller than `smallest`, no height is tried and this stage gives
        // none.
        for (float height = font.getHeight(); height >= smallest; height -= fontStep)
            if (fits (text, height))
                return height;
        return std::nullopt;
    };

    // Smaller type first keeps the family in view; past a point the family goes instead.
    if (const auto height = largestFittingHeight (name, familyKeptDownTo))
        return { name, *height };
    const auto shortName = withoutFamily (name);
    if (const auto height = largestFittingHeight (shortName, minimumFontHeight))
        return { shortName, *height };

    const float height = juce::jmin (font.getHeight(), minimumFontHeight);
    for (int kept = shortName.length() - 1; kept > 0; --kept)
    {
        // Example: "BASSLINE" (8 characters) first tries kept 7, which gives tail 4 and so "BAS",
        // the ellipsis, then "LINE". Each pass keeps one fewer character, and the larger half
        // stays at the end.
        const int tail = (kept + 1) / 2;
        const auto text = shortName.substring (0, kept - tail) + ellipsis + shortName.getLastCharacters (tail);
        if (fits (text, height))
            return { text, height };
    }
    // Not even a single kept character fits, so nothing is drawn.
    return { {}, height };
}

SoundNameLabel::Fitted SoundNameLabel::fitted() const
{
    return fit (getText(), getFont(), (float) getBorderSize().subtractedFrom (getLocalBounds()).getWidth());
}

void SoundNameLabel::paint (juce::Graphics& g)
{
    g.fillAll (findColour (backgroundColourId));
    const auto [text, fontHeight] = fitted();
    g.setColour (findColour (textColourId).withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
    g.setFont (getFont().withHeight (fontHeight));
    // drawText's own ellipsis is off because fit has already shortened the text.
    g.drawText (text, getBorderSize().subtractedFrom (getLocalBounds()), getJustificationType(), false);
}
} // namespace torvanel
