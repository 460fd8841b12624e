// The standalone generator on a private home folder: its own settings and the generator's settings
// live under XDG_CONFIG_HOME, the files older builds left in the home folder are taken over once
// and never changed, and no new folder appears directly in the home folder.
#include "support/StandaloneWindowProcess.h"

#include "unit/processor/ProcessorTestHost.h"

#include <gtest/gtest.h>

#include <juce_data_structures/juce_data_structures.h>

namespace
{
struct TempHome
{
    TempHome() : folder (juce::File::createTempFile ("kovo-folders-home")) { folder.createDirectory(); }
    ~TempHome() { folder.deleteRecursively(); }
    juce::File folder;
};

// The program's state with a given editor size, as its settings file stores it.
juce::String stateOfSize (int width, int height)
{
    auto p = processor_test::makeProcessor (juce::AudioProcessor::wrapperType_Standalone);
    p->editorWidth.store (width);
    p->editorHeight.store (height);
    juce::MemoryBlock state;
    p->getStateInformation (state);
    return state.toBase64Encoding();
}

bool writeProperties (const juce::File& file, std::initializer_list<std::pair<const char*, juce::String>> values)
{
    juce::PropertiesFile::Options options;
    options.filenameSuffix = ".settings";
    juce::PropertiesFile properties (file, options);
    for (const auto& [key, value] : values)
        properties.setValue (key, value);
    return properties.save();
}

juce::StringArray visibleEntries (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        if (! entry.getFile().getFileName().startsWithChar ('.'))
            names.add (entry.getFile().getFileName());
    names.sort (false);
    return names;
}
} // namespace

TEST (KovoStandaloneFolders, OldHomeFolderFilesAreTakenOverOnceAndLeftAlone)
{
    ASSERT_NE (std::getenv ("DISPLAY"), nullptr) << "window tests need DISPLAY (scripts/test.sh starts Xvfb)";
    TempHome home;
    const auto config = home.folder.getChildFile (".config"); // the XDG_CONFIG_HOME start() gives it
    const auto oldWrapper = config.getChildFile ("Tessarin Kovo.settings");
    const auto oldGlobal = home.folder.getChildFile ("TessarinKovo/TessarinKovo.settings");
    ASSERT_TRUE (writeProperties (oldWrapper, { { "filterState", stateOfSize (1400, 518) } }));
    ASSERT_TRUE (writeProperties (oldGlobal, { { "theme_name", "Ocean (L)" }, { "pad_vel_fixed", "77" } }));
    const auto oldWrapperText = oldWrapper.loadFileAsString(), oldGlobalText = oldGlobal.loadFileAsString();
    home.folder.getChildFile ("Documents").createDirectory(); // as start() makes it
    const auto entriesBefore = visibleEntries (home.folder);

    {
        StandaloneWindowProcess app;
        ASSERT_TRUE (app.start (home.folder)) << app.lastError();
        // The size the old file saved: the program read it as its own.
        EXPECT_TRUE (app.waitForEditorSize (1400, 518)) << app.editorBounds().toString();
        ASSERT_TRUE (app.close());
    }

    const auto newWrapper = config.getChildFile ("TessarinKovo/Tessarin Kovo.settings");
    const auto newGlobal = config.getChildFile ("TessarinKovo/TessarinKovo.settings");
    ASSERT_TRUE (newWrapper.existsAsFile());
    ASSERT_TRUE (newGlobal.existsAsFile());
    juce::PropertiesFile::Options options;
    options.filenameSuffix = ".settings";
    EXPECT_EQ (juce::PropertiesFile (newGlobal, options).getValue ("theme_name"), "Ocean (L)");
    EXPECT_EQ (juce::PropertiesFile (newGlobal, options).getValue ("pad_vel_fixed"), "77");
    // The state the program saved as it quit landed in the new file.
    const auto saved = StandaloneWindowProcess::readSavedState (home.folder);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getIntAttribute ("editor_width"), 1400);
    EXPECT_EQ (oldWrapper.loadFileAsString(), oldWrapperText);
    EXPECT_EQ (oldGlobal.loadFileAsString(), oldGlobalText);
    EXPECT_EQ (visibleEntries (home.folder), entriesBefore);

    // Once taken over, what the old files say later is not read.
    ASSERT_TRUE (writeProperties (oldWrapper, { { "filterState", stateOfSize (1600, 592) } }));
    StandaloneWindowProcess again;
    ASSERT_TRUE (again.start (home.folder)) << again.lastError();
    EXPECT_TRUE (again.waitForEditorSize (1400, 518)) << again.editorBounds().toString();
    again.close();
}

TEST (KovoStandaloneFolders, AFreshHomeGetsNoNewFolderOfItsOwn)
{
    ASSERT_NE (std::getenv ("DISPLAY"), nullptr);
    TempHome home;
    {
        StandaloneWindowProcess app;
        ASSERT_TRUE (app.start (home.folder)) << app.lastError();
        ASSERT_TRUE (app.close());
    }
    // start() made Documents; the program adds its data folder inside it and nothing beside it.
    EXPECT_EQ (visibleEntries (home.folder), juce::StringArray ({ "Documents" }));
    EXPECT_TRUE (home.folder.getChildFile (".config/TessarinKovo/Tessarin Kovo.settings").existsAsFile());
    EXPECT_TRUE (home.folder.getChildFile (".config/TessarinKovo/TessarinKovo.settings").existsAsFile());
    EXPECT_FALSE (home.folder.getChildFile (".config/Tessarin Kovo.settings").exists());
}
