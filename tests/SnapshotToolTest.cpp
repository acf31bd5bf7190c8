// The review pictures: the toolkit board written as a PNG.
#include "EditorSnapshot.h"
#include "ToolkitGallery.h"

#include <gtest/gtest.h>

// writeGallery returns an empty string on success, and the PNG must be the gallery component's own
// size multiplied by the scale; a path in a folder that does not exist must return error text
// instead.
TEST (SnapshotTool, GalleryIsWrittenAtTheRequestedScale)
{
    const auto file = juce::File::createTempFile (".png");
    ASSERT_EQ (torvanel::snapshot::writeGallery (file, 2.0f), juce::String());

    TorvanelAudioProcessor processor;
    // A gallery built here only to read its unscaled size, from which the expected pixel size is
    // worked out.
    torvanel::snapshot::ToolkitGallery gallery (processor);
    const auto image = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), gallery.getWidth() * 2);
    EXPECT_EQ (image.getHeight(), gallery.getHeight() * 2);
    file.deleteFile();

    EXPECT_NE (torvanel::snapshot::writeGallery (juce::File ("/nonexistent-folder/gallery.png"), 1.0f), juce::String());
}

TEST (SnapshotTool, EditorIsWrittenAtTheWindowSizeOfItsScale)
{
    {
        // A width stored in the user's settings beforehand shows afterwards whether taking a
        // snapshot overwrote the user's window size.
        TorvanelAudioProcessor user;
        user.settings->setValue ("editor_width", 1001);
        user.settings->saveIfNeeded();
    }
    const auto file = juce::File::createTempFile (".png");
    torvanel::snapshot::EditorSnapshotOptions options { "Glitch_Kit", 5, 2.0f };
    ASSERT_EQ (torvanel::snapshot::writeEditorSnapshot (file, options), juce::String());
    const auto image = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (image.isValid());
    // 1720 by 1260 at scale 2 is the expected pixel size, whatever width the user's settings held.
    EXPECT_EQ (image.getWidth(), 1720);
    EXPECT_EQ (image.getHeight(), 1260);
    file.deleteFile();
    TorvanelAudioProcessor user;
    EXPECT_EQ (user.settings->getIntValue ("editor_width"), 1001) << "the user's window size was overwritten";
    user.settings->removeValue ("editor_width"); // later tests open the editor at its design size
    user.settings->saveIfNeeded();

    options.kit = "No_Such_Kit";
    // An unknown kit returns this exact message, and since the file was deleted above, the check
    // below shows that no image was written.
    EXPECT_EQ (torvanel::snapshot::writeEditorSnapshot (file, options), "no factory kit named No_Such_Kit");
    EXPECT_FALSE (file.existsAsFile());
}

TEST (SnapshotTool, EditorCanShowTheTooltipOfATitledControl)
{
    const auto plain = juce::File::createTempFile (".png"), hovered = juce::File::createTempFile (".png");
    torvanel::snapshot::EditorSnapshotOptions options { "Glitch_Kit", 5, 1.0f };
    ASSERT_EQ (torvanel::snapshot::writeEditorSnapshot (plain, options), juce::String());
    // The control is chosen by its title, so only the tooltip should differ between the two
    // images.
    options.hover = "Cutoff Random";
    ASSERT_EQ (torvanel::snapshot::writeEditorSnapshot (hovered, options), juce::String());

    // The tooltip opens 24 right of and 6 below the slider's centre (218, 154); its text starts 10 further in.
    const auto before = juce::ImageFileFormat::loadFrom (plain), after = juce::ImageFileFormat::loadFrom (hovered);
    ASSERT_TRUE (before.isValid() && after.isValid());
    EXPECT_NE (before.getPixelAt (247, 175), after.getPixelAt (247, 175));
    EXPECT_EQ (after.getPixelAt (247, 175), juce::Colour (juce::Colours::black));
    // A pixel far from the tooltip is unchanged, so the hovered image differs only around the
    // tooltip.
    EXPECT_EQ (before.getPixelAt (20, 600), after.getPixelAt (20, 600));
    plain.deleteFile();
    hovered.deleteFile();

    options.hover = "No Such Control";
    // A title that matches no visible control fails with this message rather than writing an image
    // without a tooltip.
    EXPECT_EQ (torvanel::snapshot::writeEditorSnapshot (hovered, options), "no control titled No Such Control is showing");
}
