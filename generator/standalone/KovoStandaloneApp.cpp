#include "generator/standalone/KovoStandaloneApp.h"

#include "core/bindings/filesystem/UserConfigFolder.h"

using core::bindings::filesystem::UserConfigFolder;

juce::PropertiesFile::Options KovoStandaloneApp::settingsOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = juce::CharPointer_UTF8 (JucePlugin_Name);
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
    options.folderName = UserConfigFolder::productFolder().getFullPathName();
#endif
    return options;
}

juce::File KovoStandaloneApp::previousSettingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (".config")
        .getChildFile (juce::String (juce::CharPointer_UTF8 (JucePlugin_Name)) + ".settings");
}

KovoStandaloneApp::KovoStandaloneApp()
{
#if JUCE_LINUX || JUCE_BSD
    UserConfigFolder::takeOver (settingsOptions().getDefaultFile(), previousSettingsFile());
#endif
    settings = std::make_unique<SettingsFile> (settingsOptions().getDefaultFile(), settingsOptions().millisecondsBeforeSaving);
}

const juce::String KovoStandaloneApp::getApplicationName()
{
    return juce::CharPointer_UTF8 (JucePlugin_Name);
}

const juce::String KovoStandaloneApp::getApplicationVersion()
{
    return JucePlugin_VersionString;
}

std::unique_ptr<juce::StandalonePluginHolder> KovoStandaloneApp::createPluginHolder()
{
#ifdef JucePlugin_PreferredChannelConfigurations
    constexpr juce::StandalonePluginHolder::PluginInOuts channels[] { JucePlugin_PreferredChannelConfigurations };
    const juce::Array<juce::StandalonePluginHolder::PluginInOuts> channelConfig (channels, juce::numElementsInArray (channels));
#else
    const juce::Array<juce::StandalonePluginHolder::PluginInOuts> channelConfig;
#endif
    return std::make_unique<juce::StandalonePluginHolder> (settings.get(), false, juce::String {}, nullptr,
                                                           channelConfig, false);
}

void KovoStandaloneApp::initialise (const juce::String&)
{
    if (! juce::Desktop::getInstance().getDisplays().displays.isEmpty())
    {
        mainWindow = std::make_unique<juce::StandaloneFilterWindow> (
            getApplicationName(), juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            createPluginHolder());
        mainWindow->setVisible (true);
    }
    else
    {
        pluginHolder = createPluginHolder();
    }
}

void KovoStandaloneApp::shutdown()
{
    pluginHolder = nullptr;
    mainWindow = nullptr;
    settings->saveIfNeeded();
}

void KovoStandaloneApp::systemRequestedQuit()
{
    if (pluginHolder != nullptr)
        pluginHolder->savePluginState();
    if (mainWindow != nullptr)
        mainWindow->pluginHolder->savePluginState();

    if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
    {
        juce::Timer::callAfterDelay (100, [] {
            if (auto app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
    }
    else
    {
        quit();
    }
}

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new KovoStandaloneApp();
}
