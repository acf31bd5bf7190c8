// The compiled-in typeface and artwork, and their lookups by name.
#include "BinaryData.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace
{
// The resource names in the order the generated tables must list them. Index 0 is the typeface and
// all the others are drawings.
const char* const expectedOrder[] = {
    "OrbitronMedium_ttf", "icon_bpf_svg", "icon_hpf_svg", "icon_lpf_svg", "icon_notch_svg",
    "ActiveOff_button_svg", "ActiveOn_button_svg", "knob_back_svg", "knob_front_svg", "lfo_rnd_svg",
    "lfo_smooth_rnd_svg", "lfo_saw_down_svg", "lfo_saw_up_svg", "lfo_sine_svg", "lfo_square_svg",
    "lfo_tri_svg", "Torvanel_Logo_svg", "PG_Typo_Light_svg", "menu_icon_svg", "Loop_svg", "Mute_svg",
    "left_icon_svg", "right_icon_svg", "random_icon_svg", "Solo_svg", "Velocity_svg", "musicnote_svg",
};

// Each character is converted through int32 before it is added, so bytes above 127 count as
// negative values. For example, "ab" gives 0·31 + 97 = 97, then 97·31 + 98 = 3105.
juce::uint32 nameHash (const char* name)
{
    juce::uint32 hash = 0;
    for (; *name != 0; ++name)
        hash = 31 * hash + (juce::uint32) (juce::int32) *name;
    return hash;
}
} // namespace

// The 27 names must give 27 different hashes, so no two collide under nameHash.
TEST (Resources, TablesListTheResourcesInOrderWithTheirFileNames)
{
    ASSERT_EQ (BinaryData::namedResourceListSize, 27);
    std::set<juce::uint32> hashes;
    for (int i = 0; i < 27; ++i)
    {
        EXPECT_STREQ (BinaryData::namedResourceList[i], expectedOrder[i]);
        hashes.insert (nameHash (expectedOrder[i]));
    }
    EXPECT_EQ (hashes.size(), 27u);
    EXPECT_STREQ (BinaryData::originalFilenames[0], "Orbitron-Medium.ttf");
    // The original file name is looked up by the resource identifier, never by the file name, and
    // the lookup is case-sensitive.
    EXPECT_STREQ (BinaryData::getNamedResourceOriginalFilename ("Velocity_svg"), "Velocity.svg");
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("Velocity.svg"), nullptr);
    EXPECT_EQ (BinaryData::getNamedResourceOriginalFilename ("velocity_svg"), nullptr);
}

TEST (Resources, LookupIsByExactNameAndFindsNothingOtherwise)
{
    struct Case { const char* name; bool found; };
    // The cases include a null name. Every miss must give null data and a size of 0.
    const Case cases[] = { { "Loop_svg", true }, { "loop_svg", false }, { "Loop.svg", false },
                           { "", false }, { nullptr, false }, { "Loop_svgx", false } };
    for (const auto& c : cases)
    {
        int size = -1;
        const char* data = BinaryData::getNamedResource (c.name, size);
        EXPECT_EQ (data != nullptr, c.found) << (c.name ? c.name : "null");
        EXPECT_EQ (size > 0, c.found) << (c.name ? c.name : "null");
        if (! c.found)
            EXPECT_EQ (size, 0);
    }
    int size = 0;
    // A successful lookup returns the same pointer and size as the resource's named constants.
    EXPECT_EQ (BinaryData::getNamedResource ("Loop_svg", size), BinaryData::Loop_svg);
    EXPECT_EQ (size, BinaryData::Loop_svgSize);
}

TEST (Resources, TheTypefaceIsOrbitronMediumTrueType)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource ("OrbitronMedium_ttf", size);
    ASSERT_NE (data, nullptr);
    ASSERT_GT (size, 4);
    // The data must start with the four bytes the test expects of a TrueType file before it is
    // given to the typeface loader.
    EXPECT_EQ (std::memcmp (data, "\x00\x01\x00\x00", 4), 0);

    auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    ASSERT_NE (typeface, nullptr);
    EXPECT_TRUE (typeface->getName().startsWith ("Orbitron"));
}

// Every drawing parses, and icon buttons can recolour the white of every icon.
TEST (Resources, EverySvgIsADrawableAndTheIconsAreWhite)
{
    // These four drawings keep their own colours and are exempt from the white check.
    const std::set<juce::String> ownColours { "ActiveOff_button_svg", "ActiveOn_button_svg", "knob_back_svg",
                                              "knob_front_svg" };
    // The loop starts at 1 to skip the typeface at index 0.
    for (int i = 1; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String name (BinaryData::namedResourceList[i]);
        int size = 0;
        const char* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
        auto drawable = juce::Drawable::createFromImageData (data, (size_t) size);
        ASSERT_NE (drawable, nullptr) << name;
        EXPECT_FALSE (drawable->getDrawableBounds().isEmpty()) << name;
        // replaceColour returns true only if it found white to replace.
        if (ownColours.count (name) == 0)
            EXPECT_TRUE (drawable->replaceColour (juce::Colours::white, juce::Colours::red)) << name;
    }
}
