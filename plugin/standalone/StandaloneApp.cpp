// The standalone program: the framework's standalone window and audio/MIDI settings, plus a
// JACK MIDI input that is open whenever the audio runs through JACK.
#include "JackMidiInput.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
// String-literal concatenation, so the JACK client is named after the plug-in with " MIDI"
// appended.
constexpr const char* jackMidiClientName = JucePlugin_Name " MIDI";

class StandaloneApp : public juce::JUCEApplication, private juce::ChangeListener
{
public:
    StandaloneApp()
    {
        // Where the framework's own standalone program keeps its settings, so that an
        // audio setup chosen before is found again: ~/.config/Torvanel.settings on Linux.
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
        options.folderName = "~/.config";
#endif
        appProperties.setStorageParameters (options);
    }

    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    // Several copies may run at once; each one opens its own JACK client under the same requested
    // name.
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        const auto background = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
        mainWindow = std::make_unique<juce::StandaloneFilterWindow> (getApplicationName(), background,
                                                                     appProperties.getUserSettings(), false);
        mainWindow->setVisible (true);

        // The holder owns both the device manager and the player, whose collector feeds the
        // processor.
        auto& holder = *mainWindow->pluginHolder;
        jackMidi = std::make_unique<JackMidiInput> (holder.player.getMidiMessageCollector());
        holder.deviceManager.addChangeListener (this);
        // Called once here, because a JACK device restored from the settings file is already
        // current and raises no change.
        followAudioDevice();
    }

    void shutdown() override
    {
        // The listener goes first, so that no change callback reaches a half-destroyed app.
        mainWindow->pluginHolder->deviceManager.removeChangeListener (this);
        // The JACK input goes before the window because it holds a reference to the collector
        // inside the window's holder.
        jackMidi.reset();
        mainWindow = nullptr;
        // Runs after the window is gone, so any settings the window wrote while closing are saved
        // too.
        appProperties.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (mainWindow != nullptr)
            mainWindow->pluginHolder->savePluginState();

        // This is true when modal windows were open; the quit is then retried every 100 ms until
        // none remain.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100, []
            {
                if (auto* app = juce::JUCEApplicationBase::getInstance())
                    app->systemRequestedQuit();
            });
        }
        else
        {
            quit();
        }
    }

private:
    // Runs on every device-manager change, including a switch of device type or device.
    void changeListenerCallback (juce::ChangeBroadcaster*) override { followAudioDevice(); }

    // The MIDI port exists while the audio device is JACK's, and goes with it.
    void followAudioDevice()
    {
        auto* device = mainWindow->pluginHolder->deviceManager.getCurrentAudioDevice();
        // The JACK device reports the type name "JACK"; a null device means no audio, so the port
        // closes.
        const bool throughJack = device != nullptr && device->getTypeName() == "JACK";
        if (throughJack && ! jackMidi->isOpen())
            jackMidi->open (jackMidiClientName);
        else if (! throughJack && jackMidi->isOpen())
            jackMidi->close();
    }

    juce::ApplicationProperties appProperties;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
    std::unique_ptr<JackMidiInput> jackMidi;
};
} // namespace

START_JUCE_APPLICATION (StandaloneApp)
