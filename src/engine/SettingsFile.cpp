#include "engine/SettingsFile.h"

namespace torvanel::SettingsFile
{
namespace
{
constexpr const char* makerFolder = "Pelgrin";
constexpr const char* applicationName = "Torvanel";
constexpr const char* suffix = ".prefs";

juce::String fileName()
{
    return juce::String (applicationName) + suffix;
}

#if JUCE_LINUX || JUCE_BSD
// The framework's own per-user data folder reads only ~/.config/user-dirs.dirs, where this
// variable never appears, so it is read here.
juce::File configurationFolder()
{
    const auto configured = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    return juce::File::isAbsolutePath (configured) ? juce::File (configured) : juce::File ("~/.config");
}

// Moves a file left at the former place to the new one; the former folder goes too when
// nothing else is in it. Returns the file to use: the former one when it cannot be moved.
juce::File moveFormerFile()
{
    const auto current = location(), former = formerLocation();
    if (current.exists() || ! former.existsAsFile())
        return current;
    if (current.getParentDirectory().createDirectory().failed() || ! former.moveFileTo (current))
        return former;

    const auto formerFolder = former.getParentDirectory();
    if (formerFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories) == 0)
        formerFolder.deleteFile();
    return current;
}
#endif
} // namespace

juce::PropertiesFile::Options options()
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = suffix;
    options.folderName = makerFolder;
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = 3000;
    return options;
}

juce::File location()
{
#if JUCE_LINUX || JUCE_BSD
    return configurationFolder().getChildFile (makerFolder).getChildFile (fileName());
#else
    return options().getDefaultFile();
#endif
}

juce::File formerLocation()
{
#if JUCE_LINUX || JUCE_BSD
    return juce::File ("~").getChildFile (makerFolder).getChildFile (fileName());
#else
    return {};
#endif
}

std::unique_ptr<juce::PropertiesFile> open()
{
#if JUCE_LINUX || JUCE_BSD
    return std::make_unique<juce::PropertiesFile> (moveFormerFile(), options());
#else
    return std::make_unique<juce::PropertiesFile> (options());
#endif
}
} // namespace torvanel::SettingsFile
