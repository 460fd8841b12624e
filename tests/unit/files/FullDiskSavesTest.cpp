// What a full disk does to the files a musician keeps: every save below runs in a child process
// whose files may grow to half the size of the file being replaced, so the new version cannot fit.
// The save must report failure and leave the old file byte for byte; once space is back, the next
// save or change writes it.
#include "core/bindings/filesystem/SafeFileWriter.h"
#include "generator/presets/FavoritesStore.h"
#include "generator/presets/format/PresetFile.h"
#include "generator/processor/state/GlobalSettings.h"
#include "support/BrowserLibraryFixture.h"
#include "support/ChildProcessRun.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}

juce::int64 halfOf (const juce::File& file)
{
    return file.getSize() / 2;
}

// Folder entries other than the ones named: a temporary file left behind would show here.
juce::StringArray strayFiles (const juce::File& folder, const juce::StringArray& expected)
{
    juce::StringArray stray;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no))
        if (! expected.contains (f.getFileName()))
            stray.add (f.getFileName());
    return stray;
}

TEST (FullDiskSaves, PresetSaveInTheBrowserReportsFailureAndKeepsTheOldPreset)
{
    BrowserLibraryFixture library;
    ASSERT_TRUE (library.presets->loadEntry ("Fill", "Drums"));
    const auto file = BrowserLibraryFixture::userPresets().getChildFile ("Drums/Fill.xml");
    const auto before = bytesOf (file);
    ASSERT_GT (before.getSize(), 1000u);
    const auto names = juce::StringArray { "Fill.xml", "Groove.xml" };
    ASSERT_TRUE (strayFiles (file.getParentDirectory(), names).isEmpty());

    library.parameter ("topographic_x").setValueNotifyingHost (0.95f);
    const auto outcome = ChildProcessRun::runWithFileSizeLimit (halfOf (file), [&]
                                                                { return ! library.presets->saveCurrent()
                                                                         && ! library.presets->setEntryInfo ("Fill", "Drums", "Someone", "A long description"); });

    EXPECT_EQ (outcome, ChildProcessRun::Outcome::passed) << "the save must report failure: " << toString (outcome);
    EXPECT_TRUE (bytesOf (file) == before) << "now " << file.getSize() << " bytes, was " << before.getSize();
    EXPECT_NE (PresetFile::read (file), nullptr);
    EXPECT_EQ (strayFiles (file.getParentDirectory(), names), juce::StringArray());

    EXPECT_TRUE (library.presets->saveCurrent());
    EXPECT_FALSE (bytesOf (file) == before);
}

TEST (FullDiskSaves, KitMappingSaveReportsFailureAndKeepsTheOldMapping)
{
    BrowserLibraryFixture library;
    ASSERT_TRUE (library.mappings->loadEntry ("Loose", ""));
    const auto file = BrowserLibraryFixture::userMappings().getChildFile ("Loose.xml");
    const auto before = bytesOf (file);
    ASSERT_GT (before.getSize(), 200u);

    // The mapping's info goes through the same writer as its notes.
    const auto outcome = ChildProcessRun::runWithFileSizeLimit (halfOf (file), [&]
                                                                { return ! library.mappings->saveCurrent()
                                                                         && ! library.mappings->setEntryInfo ("Loose", "", "Someone", "A long description"); });

    EXPECT_EQ (outcome, ChildProcessRun::Outcome::passed) << toString (outcome);
    EXPECT_TRUE (bytesOf (file) == before) << "now " << file.getSize() << " bytes, was " << before.getSize();
    EXPECT_NE (PresetFile::read (file), nullptr);
    EXPECT_EQ (strayFiles (file.getParentDirectory(), { "Loose.xml" }), juce::StringArray());
}

TEST (FullDiskSaves, FavouritesKeepTheirFileAndTheFailedChangeIsWrittenWithTheNext)
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("tessarin-favourites-" + juce::Uuid().toString())
                          .getChildFile ("favorites.json");
    FavoritesStore store (file.getFullPathName());
    for (int i = 0; i < 600; ++i)
        store.favorites.insert ("Drums/Live/Groove " + juce::String (i));
    ASSERT_TRUE (store.save());
    const auto before = bytesOf (file);
    ASSERT_GT (before.getSize(), 14000u);

    const auto outcome = ChildProcessRun::runWithFileSizeLimit (4096, [&]
                                                                {
                                                                    store.favorites.insert ("A/first");
                                                                    if (store.save() || ! (bytesOf (file) == before))
                                                                        return false;
                                                                    ChildProcessRun::liftFileSizeLimit();
                                                                    store.favorites.insert ("A/second");
                                                                    return store.save();
                                                                });
    EXPECT_EQ (outcome, ChildProcessRun::Outcome::passed) << toString (outcome);

    const FavoritesStore reread (file.getFullPathName());
    EXPECT_EQ (reread.favorites.size(), 602u);
    EXPECT_EQ (reread.favorites.count ("A/first"), 1u) << "the change whose save failed";
    EXPECT_EQ (reread.favorites.count ("A/second"), 1u);
    file.getParentDirectory().deleteRecursively();
}

TEST (FullDiskSaves, SettingsKeepTheirFileAndTheFailedChangeIsWrittenWithTheNext)
{
    const auto file = GlobalSettings::makeOptions().getDefaultFile();
    {
        GlobalSettings settings;
        for (int i = 0; i < 200; ++i)
            settings.getUserSettings()->setValue ("filler_" + juce::String (i), "some remembered value");
        settings.write ("load_arp_enabled", true);
    }
    const auto before = bytesOf (file);
    ASSERT_GT (before.getSize(), 8000u);

    GlobalSettings settings;
    const auto outcome = ChildProcessRun::runWithFileSizeLimit (4096, [&]
                                                                {
                                                                    settings.write ("load_arp_enabled", false);
                                                                    if (! (bytesOf (file) == before))
                                                                        return false;
                                                                    ChildProcessRun::liftFileSizeLimit();
                                                                    settings.write ("popup_on_click_close", true);
                                                                    return true;
                                                                });
    EXPECT_EQ (outcome, ChildProcessRun::Outcome::passed) << toString (outcome);

    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    juce::StringPairArray values;
    for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
        values.set (e->getStringAttribute ("name"), e->getStringAttribute ("val"));
    EXPECT_EQ (values["load_arp_enabled"], "0") << "the change whose save failed";
    EXPECT_EQ (values["popup_on_click_close"], "1");
    EXPECT_EQ (values["filler_199"], "some remembered value");
    file.deleteFile();
}
} // namespace
