// The review pictures: the toolkit board written as a PNG.
#include "EditorSnapshot.h"
#include "ToolkitGallery.h"

#include <gtest/gtest.h>

TEST (SnapshotTool, GalleryIsWrittenAtTheRequestedScale)
{
    const auto file = juce::File::createTempFile (".png");
    ASSERT_EQ (torvanel::snapshot::writeGallery (file, 2.0f), juce::String());

    TorvanelAudioProcessor processor;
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
        TorvanelAudioProcessor user;
        user.settings->setValue ("editor_width", 1001);
        user.settings->saveIfNeeded();
    }
    const auto file = juce::File::createTempFile (".png");
    torvanel::snapshot::EditorSnapshotOptions options { "Glitch_Kit", 5, 2.0f };
    ASSERT_EQ (torvanel::snapshot::writeEditorSnapshot (file, options), juce::String());
    const auto image = juce::ImageFileFormat::loadFrom (file);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 1720);
    EXPECT_EQ (image.getHeight(), 1260);
    file.deleteFile();
    TorvanelAudioProcessor user;
    EXPECT_EQ (user.settings->getIntValue ("editor_width"), 1001) << "the user's window size was overwritten";
    user.settings->removeValue ("editor_width"); // later tests open the editor at its design size
    user.settings->saveIfNeeded();

    options.kit = "No_Such_Kit";
    EXPECT_EQ (torvanel::snapshot::writeEditorSnapshot (file, options), "no factory kit named No_Such_Kit");
    EXPECT_FALSE (file.existsAsFile());
}
