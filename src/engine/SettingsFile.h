#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The instrument's per-user settings file (the editor's window size).
namespace torvanel::SettingsFile
{
// The framework's properties-file options: XML, saved 3 s after a change.
juce::PropertiesFile::Options options();

// Where the file lives: "Pelgrin/Torvanel.prefs" below the application-support folder on
// macOS and below the per-user configuration folder on Linux ($XDG_CONFIG_HOME when it is
// an absolute path, otherwise ~/.config).
juce::File location();

// Where Linux builds kept it before: ~/Pelgrin/Torvanel.prefs, a visible folder in the
// home folder. Empty on other systems.
juce::File formerLocation();

// Opens the file. A file left at the former place, with no file at the new one, is moved
// there first, so no stored window size is lost.
std::unique_ptr<juce::PropertiesFile> open();
} // namespace torvanel::SettingsFile
