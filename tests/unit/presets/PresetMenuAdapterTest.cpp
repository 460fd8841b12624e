#include "core/bindings/filesystem/DataRoot.h"
#include "generator/presets/CorePresetManager.h"
#include "generator/presets/menus/PresetMenuAdapter.h"
#include "unit/presets/HostileBrowserInputs.h"
#include "unit/presets/PresetTestSupport.h"

#include <gtest/gtest.h>

// The browser's preset data source over a small library on disk (user, factory and older shared
// root), and once over the generator's own.
namespace
{
using Library = core::bindings::presets::PresetManager;

const char* const presetText = "<TessarinKovo author='A'><PARAM id='map_x' value='1'/><Description>about</Description></TessarinKovo>";

class StandInLibrary final : public Library
{
public:
    using Library::Library;

    std::unique_ptr<juce::XmlElement> createPresetXml() override
    {
        auto xml = std::make_unique<juce::XmlElement> ("TessarinKovo");
        xml->createNewChildElement ("PARAM")->setAttribute ("id", "saved");
        return xml;
    }
    bool applyPresetXml (const juce::XmlElement* preset) override { return preset != nullptr && preset->getChildByName ("PARAM") != nullptr; }
    void applyRandomMix (std::vector<std::unique_ptr<juce::XmlElement>>& presets, juce::Random&) override { mixed = (int) presets.size(); }
    void rememberLastPreset() override { ++remembered; }

    int mixed = -1;
    int remembered = 0;
};

struct AdapterRig
{
    ScratchFolder scratch;
    Library::Folders folders { scratch.file ("Presets/User"), scratch.file ("Presets/Factory"), scratch.file ("Legacy"), scratch.file ("Config") };
    std::unique_ptr<StandInLibrary> library;
    std::unique_ptr<PresetMenuAdapter> adapter;
    int changes = 0, presetChanges = 0;

    AdapterRig()
    {
        folders.user.createDirectory();
        folders.factory.createDirectory();
        write ("Presets/Factory/[Factory] Init.xml");
        write ("Presets/Factory/[Factory] Harmonic/Chords.xml");
        write ("Presets/Factory/[Factory] Empty/.keep");
        write ("Presets/User/Top.xml");
        write ("Presets/User/Drums/Kick.xml");
        write ("Presets/User/Drums/Old/Deep.xml");
        write ("Presets/User/Drums/Old/Kick.xml");
        folders.user.getChildFile ("Empty User").createDirectory();
        write ("Legacy/Shared.xml");
        library = std::make_unique<StandInLibrary> (folders, nullptr);
        adapter = std::make_unique<PresetMenuAdapter> (*library, scratch.file ("Config/favorites_presets.json").getFullPathName());
        adapter->onChange = [this] { ++changes; };
        library->onPresetChanged = [this] { ++presetChanges; };
    }

    juce::File write (const juce::String& path, const juce::String& text = presetText) const { return scratch.write (path, text); }
    juce::File user (const juce::String& path) const { return folders.user.getChildFile (path); }

    std::vector<juce::String> rows (const juce::String& folder)
    {
        std::vector<juce::String> out;
        for (const auto& e : adapter->getEntries (folder))
            out.push_back (e.name + "|" + e.path + "|" + (e.isFolder ? "F" : "-") + (e.isFactory ? "f" : "-"));
        return out;
    }
};

TEST (PresetMenuAdapter, ListsLibraryAndDiskAsOneTree)
{
    AdapterRig r;
    EXPECT_EQ (r.rows (""), (std::vector<juce::String> { "[Factory] Harmonic|[Factory] Harmonic|Ff", "Drums|Drums|F-",
                                                         "Empty User|Empty User|F-", "[Factory] Init|[Factory] Init|-f",
                                                         "Top|Top|--" }))
        << "a category with entries and a user folder is listed once; an empty factory folder not at all";
    EXPECT_EQ (r.rows ("Drums"), (std::vector<juce::String> { "Old|Drums/Old|F-", "Kick|Drums/Kick|--" }));
    EXPECT_EQ (r.rows ("Drums/Old"), (std::vector<juce::String> { "Deep|Drums/Old/Deep|--", "Kick|Drums/Old/Kick|--" }));
    EXPECT_EQ (r.rows ("[Factory] Harmonic"), (std::vector<juce::String> { "Chords|[Factory] Harmonic/Chords|-f" }));

    // Two folders deep: unknown to the library, listed from the disk and loaded by its direct path.
    ASSERT_TRUE (r.adapter->loadEntry ("Deep", "Drums/Old"));
    EXPECT_EQ (r.adapter->getCurrentName(), "Deep");
    EXPECT_EQ (r.adapter->getCurrentFolder(), "Drums/Old");
    EXPECT_TRUE (r.adapter->loadEntry ("Shared", "")) << "the older shared root serves loads";

    EXPECT_TRUE (r.adapter->isFactoryEntry ("[Factory] Init", ""));
    EXPECT_TRUE (r.adapter->isFactoryEntry ("Chords", "[Factory] Harmonic"));
    EXPECT_FALSE (r.adapter->isFactoryEntry ("Chords", ""));
    EXPECT_FALSE (r.adapter->isFactoryEntry ("Kick", "Drums"));
    EXPECT_TRUE (r.adapter->canRandomize());
    EXPECT_EQ (r.adapter->getTitle(), "PRESETS");
    EXPECT_EQ (r.adapter->getRootPath(), r.scratch.file ("Presets").getFullPathName() + "/");

    EXPECT_TRUE (r.adapter->isLiveFavorite ("Drums/Old/Deep"));
    EXPECT_FALSE (r.adapter->isLiveFavorite ("Drums/Deep"));
}

TEST (PresetMenuAdapter, SavingWritesUserFilesAndNeverOverAFactoryOne)
{
    AdapterRig r;
    ASSERT_TRUE (r.adapter->loadEntry ("[Factory] Init", ""));
    const auto init = r.folders.factory.getChildFile ("[Factory] Init.xml").loadFileAsString();
    EXPECT_FALSE (r.adapter->saveCurrent()) << "the overlay sends this to SAVE AS";
    EXPECT_EQ (r.changes, 0);
    EXPECT_EQ (r.folders.factory.getChildFile ("[Factory] Init.xml").loadFileAsString(), init);

    ASSERT_TRUE (r.adapter->loadEntry ("Kick", "Drums"));
    r.library->modified = true;
    const int remembered = r.library->remembered, notified = r.presetChanges;
    ASSERT_TRUE (r.adapter->saveCurrent());
    EXPECT_EQ (PresetFile::toText (*PresetFile::read (r.user ("Drums/Kick.xml"))), PresetFile::toText (*r.library->createPresetXml()));
    EXPECT_FALSE (r.adapter->isModified());
    EXPECT_EQ (r.library->remembered, remembered + 1);
    EXPECT_EQ (r.presetChanges, notified + 1);
    EXPECT_EQ (r.changes, 1);

    ASSERT_TRUE (r.adapter->saveAs ("New", "Brand/Deeper"));
    EXPECT_TRUE (r.user ("Brand/Deeper/New.xml").existsAsFile());
    EXPECT_EQ (r.adapter->getCurrentName(), "New");
    EXPECT_EQ (r.adapter->getCurrentFolder(), "Brand/Deeper");

    r.write ("Presets/User/Blocked", "a file where a folder should be");
    EXPECT_FALSE (r.adapter->saveAs ("X", "Blocked"));
    EXPECT_EQ (r.adapter->getCurrentName(), "New");
    EXPECT_EQ (r.changes, 3);
}

TEST (PresetMenuAdapter, DestructiveActionsAddressOneExactUserFile)
{
    AdapterRig r;
    ASSERT_TRUE (r.adapter->loadEntry ("Kick", "Drums"));

    // No name fallback for what changes files: the root is the root, a folder is that folder.
    EXPECT_FALSE (r.adapter->deleteEntry ("Kick", ""));
    EXPECT_FALSE (r.adapter->deleteEntry ("Deep", "Drums"));
    EXPECT_FALSE (r.adapter->renameEntry ("Deep", "Other", "Drums"));
    EXPECT_FALSE (r.adapter->setEntryInfo ("Deep", "Drums", "me", "mine"));
    EXPECT_TRUE (r.user ("Drums/Kick.xml").existsAsFile());
    EXPECT_TRUE (r.user ("Drums/Old/Deep.xml").existsAsFile());
    EXPECT_EQ (r.changes, 0);

    // Reading may still find it anywhere below the user folder.
    EXPECT_EQ (r.adapter->getEntryInfo ("Deep", "Drums").description, "about");
    EXPECT_EQ (r.adapter->getEntryInfo ("Deep", "Drums").rootElement, "TessarinKovo");
    EXPECT_EQ (r.adapter->getEntryInfo ("Deep", "").author, "") << "not with an empty folder path";
    EXPECT_EQ (r.adapter->getEntryInfo ("Shared", "").author, "A");

    // Factory and older shared files are read-only.
    for (const auto& [name, folder] : { std::pair<const char*, const char*> { "[Factory] Init", "" },
                                        { "Chords", "[Factory] Harmonic" }, { "Shared", "" } })
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (r.adapter->deleteEntry (name, folder));
        EXPECT_FALSE (r.adapter->renameEntry (name, "Mine", folder));
        EXPECT_FALSE (r.adapter->setEntryInfo (name, folder, "me", "mine"));
    }
    EXPECT_EQ (juce::File (r.folders.legacy.getChildFile ("Shared.xml")).loadFileAsString(), presetText);

    EXPECT_FALSE (r.adapter->renameEntry ("Kick", "kick", "Drums")) << "only the case differs";
    EXPECT_TRUE (r.adapter->deleteEntry ("Kick", "Drums/Old"));
    EXPECT_EQ (r.adapter->getCurrentName(), "Kick") << "another file than the current one";
    EXPECT_TRUE (r.adapter->renameEntry ("Kick", "Bass Drum", "Drums"));
    EXPECT_EQ (r.library->getCurrentFile(), r.user ("Drums/Bass Drum.xml"));
    EXPECT_TRUE (r.adapter->deleteEntry ("Bass Drum", "Drums"));
    EXPECT_EQ (r.adapter->getCurrentName(), "");
    EXPECT_EQ (r.changes, 3);

    ASSERT_TRUE (r.adapter->setEntryInfo ("Top", "", "Me", juce::String::repeatedString ("y", 1100)));
    const auto top = PresetFile::read (r.user ("Top.xml"));
    EXPECT_EQ (top->getStringAttribute ("author"), "Me");
    EXPECT_EQ (top->getChildElement (top->getNumChildElements() - 1)->getAllSubText().length(), 1000);
}

TEST (PresetMenuAdapter, FoldersAndTheCurrentPreset)
{
    AdapterRig r;
    ASSERT_TRUE (r.adapter->loadEntry ("Deep", "Drums/Old"));
    const auto before = ScratchFolder::snapshot (r.scratch.root);
    EXPECT_FALSE (r.adapter->deleteFolder (""));
    EXPECT_FALSE (r.adapter->deleteFolder ("[Factory] Harmonic"));
    EXPECT_FALSE (r.adapter->renameFolder ("[Factory] Harmonic", "Mine"));
    EXPECT_FALSE (r.adapter->createFolder ("Drums", ""));
    EXPECT_FALSE (r.adapter->renameFolder ("Drums", "empty user"));
    EXPECT_EQ (ScratchFolder::snapshot (r.scratch.root), before);
    EXPECT_EQ (r.changes, 0);

    EXPECT_TRUE (r.adapter->renameFolder ("Drums", "Percussion"));
    EXPECT_EQ (r.library->getCurrentFile(), r.user ("Percussion/Old/Deep.xml"));
    EXPECT_EQ (r.adapter->getCurrentFolder(), "Percussion/Old");
    EXPECT_TRUE (r.adapter->createFolder ("Fresh", "Percussion"));
    EXPECT_TRUE (r.adapter->deleteFolder ("Percussion"));
    EXPECT_FALSE (r.user ("Percussion").exists());
    EXPECT_EQ (r.changes, 3);
}

TEST (PresetMenuAdapter, RandomizeDrawsWithReplacementAndLeavesAnUnsavedMix)
{
    AdapterRig r;
    for (int i = 0; i < 12 - (int) r.library->entries.size(); ++i)
        r.write ("Presets/User/Many/P" + juce::String (i) + ".xml");
    r.adapter->refresh();
    ASSERT_EQ (r.library->entries.size(), 12u);
    ASSERT_TRUE (r.adapter->loadEntry ("Top", ""));

    r.adapter->randomize();
    EXPECT_EQ (r.library->mixed, 12);
    EXPECT_EQ (r.adapter->getCurrentName(), "");
    EXPECT_TRUE (r.adapter->isModified());

    // Unreadable files are skipped, not drawn again; with nothing readable nothing happens.
    for (const auto& e : r.library->entries)
        e.file.replaceWithText ("not a preset <");
    r.library->mixed = -1;
    r.adapter->randomize();
    EXPECT_EQ (r.library->mixed, -1);
}

TEST (PresetMenuAdapter, HostileNamesActOnNothingOutsideTheUserFolder)
{
    AdapterRig r;
    browser_test::expectHostileInputsActOnNothing (*r.adapter, r.folders.user, r.scratch.root, "TessarinKovo");
}

TEST (PresetMenuAdapter, OverTheGeneratorsOwnLibrary)
{
    auto p = processor_test::makeProcessor (preset_test::vst3);
    PresetMenuAdapter adapter (*p->presetManager, PresetMenuAdapter::defaultFavoritesFile());

    int factoryFolders = 0;
    for (const auto& e : adapter.getEntries (""))
        factoryFolders += e.isFolder && e.isFactory ? 1 : 0;
    EXPECT_EQ (factoryFolders, 6);
    EXPECT_EQ (adapter.getRootPath(), core::bindings::filesystem::getDataRootFolder().getChildFile ("Presets").getFullPathName() + "/");

    ASSERT_TRUE (adapter.loadEntry ("[Factory] Init", ""));
    preset_test::param (*p, "topographic_x").setValueNotifyingHost (0.2f);
    ASSERT_TRUE (adapter.saveAs ("Mine", ""));
    const auto saved = PresetFile::read (core::bindings::filesystem::getUserPresetsFolder().getChildFile ("Mine.xml"));
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (PresetFile::toText (*saved), PresetFile::toText (*p->presetManager->createPresetXml()));

    preset_test::param (*p, "topographic_x").setValueNotifyingHost (0.8f);
    ASSERT_TRUE (adapter.loadEntry ("Mine", ""));
    EXPECT_EQ (preset_test::plain (*p, "topographic_x"), 51.0f);
}
} // namespace
