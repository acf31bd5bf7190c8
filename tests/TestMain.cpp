// Test entry point: points HOME at a fresh temporary folder before anything reads it (and
// drops XDG_CONFIG_HOME), so no test ever touches the real user's presets or settings, and
// starts JUCE headless. The editor tests' entry point also prepares the X server (Xvfb)
// for their windows; the engine's tests run with no display.
#if TORVANEL_TESTS_OPEN_WINDOWS
 #include "XServerAtoms.h"
#endif

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

int main (int argc, char** argv)
{
    std::string home = "/tmp/torvanel-test-home-XXXXXX";
    if (mkdtemp (home.data()) == nullptr)
        return 1;
    setenv ("HOME", home.c_str(), 1);
    unsetenv ("XDG_CONFIG_HOME"); // the settings file would follow it out of the temporary home

    ::testing::InitGoogleTest (&argc, argv);
#if TORVANEL_TESTS_OPEN_WINDOWS
    createWindowManagerAtoms();
#endif
    juce::ScopedJuceInitialiser_GUI juce;
    const int result = RUN_ALL_TESTS();

    juce::File (home).deleteRecursively();
    return result;
}
