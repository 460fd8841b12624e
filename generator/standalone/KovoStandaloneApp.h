#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include "generator/processor/state/SettingsFile.h"

// The standalone program's application: the framework's plug-in window and holder, with the
// program's own settings (audio and MIDI set-up, saved plug-in state) kept in the user
// configuration folder on Linux instead of the framework's fixed ~/.config. A file left where the
// framework kept it is taken over once. The file is read within the document bounds and written
// through the safe writer, as every other settings file.
class KovoStandaloneApp final : public juce::JUCEApplication
{
public:
    KovoStandaloneApp();

    // The settings file's options for this platform.
    static juce::PropertiesFile::Options settingsOptions();
    // Where the framework kept the file on Linux.
    static juce::File previousSettingsFile();

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override;
    void shutdown() override;
    void systemRequestedQuit() override;

private:
    std::unique_ptr<juce::StandalonePluginHolder> createPluginHolder();

    std::unique_ptr<SettingsFile> settings;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
    std::unique_ptr<juce::StandalonePluginHolder> pluginHolder;
};
