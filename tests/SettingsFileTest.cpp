/*
 * Tests where SettingsFile places the preferences file and how a file at the former place is
 * moved. The fixture clears both places and the other test folder before and after each test, and
 * unsets XDG_CONFIG_HOME afterwards. Each processor is made inside its own block, so the files are
 * checked only after it has been destroyed. A second processor then shows what a later start
 * reads.
 */
#include "TestHelpers.h"

#include "engine/SettingsFile.h"

#include <cstdlib>

namespace
{
// Each test starts with neither the settings file nor its former place, and with
// XDG_CONFIG_HOME unset, as the test program's entry point leaves it.
class SettingsFile : public ::testing::Test
{
protected:
    void SetUp() override { removeAll(); }
    void TearDown() override
    {
        // Unsetting the variable here keeps a value set by one case from reaching the next test.
        unsetenv ("XDG_CONFIG_HOME");
        removeAll();
    }

    static void removeAll()
    {
        torvanel::SettingsFile::location().deleteFile();
        home().getChildFile ("Pelgrin").deleteRecursively();
        home().getChildFile ("elsewhere").deleteRecursively();
    }

    static juce::File home() { return juce::File ("~"); }

    // A settings file as an earlier version left it, with a stored window size.
    static void writeSettings (const juce::File& file, int width)
    {
        file.getParentDirectory().createDirectory();
        // The file is written with the same options the instrument uses, so the instrument can
        // read it.
        juce::PropertiesFile properties (file, torvanel::SettingsFile::options());
        properties.setValue ("editor_width", width);
        ASSERT_TRUE (properties.save());
    }
};
} // namespace

TEST_F (SettingsFile, LivesInTheConfigurationFolder)
{
    struct Case
    {
        const char* xdgConfigHome; // nullptr: unset
        juce::String expected;     // below the home folder
    };
    const auto elsewhere = home().getChildFile ("elsewhere").getFullPathName();
    // An empty or relative XDG_CONFIG_HOME falls back to .config under the home folder. Only an
    // absolute path moves the file.
    const Case cases[] = { { nullptr, ".config/Pelgrin/Torvanel.prefs" },
                           { "", ".config/Pelgrin/Torvanel.prefs" },
                           { "relative/path", ".config/Pelgrin/Torvanel.prefs" }, // not absolute: ignored
                           { elsewhere.toRawUTF8(), "elsewhere/Pelgrin/Torvanel.prefs" } };
    for (const auto& c : cases)
    {
        if (c.xdgConfigHome == nullptr)
            unsetenv ("XDG_CONFIG_HOME");
        else
            setenv ("XDG_CONFIG_HOME", c.xdgConfigHome, 1);
        EXPECT_EQ (torvanel::SettingsFile::location(), home().getChildFile (c.expected))
            << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)");

        // The processor stores and reads its window size there.
        {
            TorvanelAudioProcessor processor;
            processor.settings->setValue ("editor_width", 900);
        }
        // The file exists once the processor is gone, and the former folder is never created.
        EXPECT_TRUE (home().getChildFile (c.expected).existsAsFile());
        EXPECT_FALSE (home().getChildFile ("Pelgrin").exists());
        TorvanelAudioProcessor reopened;
        EXPECT_EQ (reopened.settings->getIntValue ("editor_width"), 900);
        home().getChildFile (c.expected).deleteFile();
    }
}

// A file at the former place is read, and the new value is found by the next processor. The former
// folder is gone afterwards.
TEST_F (SettingsFile, AFileAtTheFormerPlaceIsMovedOnce)
{
    const auto former = torvanel::SettingsFile::formerLocation();
    EXPECT_EQ (former, home().getChildFile ("Pelgrin/Torvanel.prefs"));
    writeSettings (former, 1234);
    {
        TorvanelAudioProcessor processor;
        EXPECT_EQ (processor.settings->getIntValue ("editor_width"), 1234);
        processor.settings->setValue ("editor_width", 1300);
    }
    EXPECT_FALSE (home().getChildFile ("Pelgrin").exists()) << "the emptied former folder is left behind";
    TorvanelAudioProcessor reopened;
    EXPECT_EQ (reopened.settings->getIntValue ("editor_width"), 1300);
}

TEST_F (SettingsFile, TheNewFileWinsAndTheFormerFolderKeepsOtherFiles)
{
    const auto former = torvanel::SettingsFile::formerLocation();
    writeSettings (former, 1111);
    // Both files exist at once, and the new one must win.
    writeSettings (torvanel::SettingsFile::location(), 2222);
    {
        TorvanelAudioProcessor processor;
        EXPECT_EQ (processor.settings->getIntValue ("editor_width"), 2222);
    }
    EXPECT_TRUE (former.existsAsFile()) << "a file the instrument no longer reads is still the user's";

    // With the new file deleted, the former file is read and moved, but its folder stays because
    // it still holds another file.
    torvanel::SettingsFile::location().deleteFile();
    const auto otherFile = former.getSiblingFile ("Notes.txt");
    ASSERT_TRUE (otherFile.replaceWithText ("mine"));
    {
        TorvanelAudioProcessor processor;
        EXPECT_EQ (processor.settings->getIntValue ("editor_width"), 1111);
    }
    EXPECT_FALSE (former.exists());
    EXPECT_TRUE (otherFile.existsAsFile());
}
