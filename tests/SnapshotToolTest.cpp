// The review pictures: the toolkit board written as a PNG.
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
