#include "ScratchFolder.h"

#include "core/bindings/filesystem/DataRoot.h"
#include "foundation/content/FactoryFileSync.h"

#include <gtest/gtest.h>

namespace fs = core::bindings::filesystem;

namespace
{
class FoundationDataRoot : public ::testing::Test
{
protected:
    ScratchFolder scratch;
    fs::DataRoot dataRoot;
    juce::File root = scratch.file ("Documents/Tessarin Audio/Tessarin Kovo");
    juce::File legacy = scratch.file ("legacy");

    void SetUp() override
    {
        dataRoot.path = root;
        dataRoot.resolved = true;
        legacy.createDirectory();
    }

    void makeLegacyDataRoot() const
    {
        scratch.write ("legacy/Config/.factory_presets_version", "2.0.0");
    }
};

TEST_F (FoundationDataRoot, FreshRootGetsTheWholeTree)
{
    fs::prepareDataFolders (dataRoot, legacy);

    for (const char* folder : { "Presets", "Presets/Factory", "Presets/User", "Kit Mappings",
                                "Kit Mappings/Factory", "Kit Mappings/User", "Config" })
        EXPECT_TRUE (root.getChildFile (folder).isDirectory()) << folder;

    EXPECT_TRUE (root.getChildFile ("Config/.legacy_windows_root_copied").existsAsFile());
    EXPECT_FALSE (root.getChildFile ("Themes").exists()) << "the theme list owns its folders";
    EXPECT_EQ (fs::getFactoryPresetsFolder (dataRoot), root.getChildFile ("Presets/Factory"));
    EXPECT_EQ (fs::getUserPresetsFolder (dataRoot), root.getChildFile ("Presets/User"));
    EXPECT_EQ (fs::getFactoryKitMappingsFolder (dataRoot), root.getChildFile ("Kit Mappings/Factory"));
    EXPECT_EQ (fs::getUserKitMappingsFolder (dataRoot), root.getChildFile ("Kit Mappings/User"));
}

TEST_F (FoundationDataRoot, SecondPreparationChangesNothing)
{
    makeLegacyDataRoot();
    scratch.write ("legacy/Presets/User/Mine.xml", "<TessarinKovo/>");
    fs::prepareDataFolders (dataRoot, legacy);
    ScratchFolder::backdate (scratch.root);
    const auto before = ScratchFolder::snapshot (scratch.root);

    fs::prepareDataFolders (dataRoot, legacy);

    EXPECT_EQ (ScratchFolder::snapshot (scratch.root), before);
}

TEST_F (FoundationDataRoot, MigrationCopiesUserContentOnceAndNeverFactoryStampsOrTheUpdateAddress)
{
    makeLegacyDataRoot();
    scratch.write ("legacy/Config/.factory_presets_manifest", "x.xml");
    scratch.write ("legacy/Config/.factory_themes_version", "2.0.0");
    scratch.write ("legacy/Config/.factory_midi_mappings_version", "2.0.0");
    scratch.write ("legacy/Config/update-check-url.txt", "https://example.invalid/manifest.json");
    scratch.write ("legacy/Config/favorites_presets.json", "[\"A\"]");
    scratch.write ("legacy/Presets/User/Top.xml", "top");
    scratch.write ("legacy/Presets/User/Deep/Nested.xml", "nested");
    scratch.write ("legacy/Presets/User/.hidden.xml", "hidden");
    scratch.write ("legacy/KIT Mappings/User/Both.xml", "from KIT");
    scratch.write ("legacy/MIDI Mappings/User/Both.xml", "from MIDI");
    scratch.write ("legacy/MIDI Mappings/User/OnlyMidi.xml", "midi");
    scratch.write ("legacy/Themes/User/Mine (D).xml", "theme");
    scratch.write ("legacy/Presets/Factory/NotUser.xml", "factory");

    fs::prepareDataFolders (dataRoot, legacy);

    const struct { const char* path; const char* content; } copied[] = {
        { "Presets/User/Top.xml", "top" },
        { "Presets/User/Deep/Nested.xml", "nested" },
        { "Presets/User/.hidden.xml", "hidden" },
        { "Kit Mappings/User/Both.xml", "from KIT" },
        { "Kit Mappings/User/OnlyMidi.xml", "midi" },
        { "Themes/User/Mine (D).xml", "theme" },
        { "Config/favorites_presets.json", "[\"A\"]" },
    };

    for (const auto& c : copied)
        EXPECT_EQ (root.getChildFile (c.path).loadFileAsString(), c.content) << c.path;

    for (const char* notCopied : { "Config/.factory_presets_version", "Config/.factory_presets_manifest",
                                   "Config/.factory_themes_version", "Config/.factory_midi_mappings_version",
                                   "Config/update-check-url.txt", "Presets/Factory/NotUser.xml" })
        EXPECT_FALSE (root.getChildFile (notCopied).exists()) << notCopied;

    EXPECT_TRUE (legacy.getChildFile ("Presets/User/Top.xml").existsAsFile()) << "the legacy copy stays";

    // The factory install is not fooled by the legacy stamp and runs in full.
    EXPECT_TRUE (syncFactoryFiles (getFactoryPresetResources(), fs::getFactoryPresetsFolder (dataRoot),
                                   root.getChildFile ("Config/.factory_presets_version"),
                                   root.getChildFile ("Config/.factory_presets_manifest")));
    EXPECT_TRUE (root.getChildFile ("Presets/Factory/[Factory] Init.xml").existsAsFile());

    // Once the marker exists the legacy location is never read again.
    root.getChildFile ("Presets/User/Top.xml").deleteFile();
    scratch.write ("legacy/Presets/User/Later.xml", "later");
    fs::prepareDataFolders (dataRoot, legacy);
    EXPECT_FALSE (root.getChildFile ("Presets/User/Top.xml").exists());
    EXPECT_FALSE (root.getChildFile ("Presets/User/Later.xml").exists());
}

TEST_F (FoundationDataRoot, MigrationNeedsTheLegacyStampAndStillWritesTheMarker)
{
    scratch.write ("legacy/Presets/User/Top.xml", "top");
    scratch.file ("legacy/Config/.factory_presets_version").createDirectory(); // a folder is no stamp

    fs::prepareDataFolders (dataRoot, legacy);

    EXPECT_FALSE (root.getChildFile ("Presets/User/Top.xml").exists());
    EXPECT_TRUE (root.getChildFile ("Config/.legacy_windows_root_copied").existsAsFile());

    scratch.file ("legacy/Config/.factory_presets_version").deleteRecursively();
    makeLegacyDataRoot();
    fs::prepareDataFolders (dataRoot, legacy);
    EXPECT_FALSE (root.getChildFile ("Presets/User/Top.xml").exists()) << "the marker ended the migration";
}

TEST_F (FoundationDataRoot, MigrationKeepsExistingFilesAndFollowsNoLinks)
{
    makeLegacyDataRoot();
    scratch.write ("legacy/Presets/User/Clash.xml", "legacy");
    scratch.write ("Documents/Tessarin Audio/Tessarin Kovo/Presets/User/Clash.xml", "mine");
    const auto outside = scratch.write ("outside/Secret.xml", "secret");
    scratch.write ("outside/Tree/Deep.xml", "deep");
    ASSERT_TRUE (outside.createSymbolicLink (scratch.file ("legacy/Presets/User/Linked.xml"), true));
    ASSERT_TRUE (scratch.file ("outside/Tree").createSymbolicLink (scratch.file ("legacy/Presets/User/LinkedTree"), true));

    fs::prepareDataFolders (dataRoot, legacy);

    EXPECT_EQ (root.getChildFile ("Presets/User/Clash.xml").loadFileAsString(), "mine");
    EXPECT_EQ (legacy.getChildFile ("Presets/User/Clash.xml").loadFileAsString(), "legacy");
    EXPECT_FALSE (root.getChildFile ("Presets/User/Linked.xml").exists());
    EXPECT_FALSE (root.getChildFile ("Presets/User/LinkedTree").exists());
}

TEST_F (FoundationDataRoot, OlderMappingFolderIsRenamedOnlyWhenTheNewOneIsMissing)
{
    scratch.write ("Documents/Tessarin Audio/Tessarin Kovo/MIDI Mappings/User/Old.xml", "old");
    fs::prepareDataFolders (dataRoot, legacy);
    EXPECT_EQ (root.getChildFile ("Kit Mappings/User/Old.xml").loadFileAsString(), "old");
    EXPECT_FALSE (root.getChildFile ("MIDI Mappings").exists());

    scratch.write ("Documents/Tessarin Audio/Tessarin Kovo/MIDI Mappings/User/Again.xml", "again");
    fs::prepareDataFolders (dataRoot, legacy);
    EXPECT_TRUE (root.getChildFile ("MIDI Mappings/User/Again.xml").existsAsFile()) << "nothing is merged";
    EXPECT_FALSE (root.getChildFile ("Kit Mappings/User/Again.xml").exists());
}

TEST (FoundationDataRootResolution, SharedRootLivesUnderDocumentsAndIsNotCreated)
{
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    const auto expected = documents.getChildFile ("Tessarin Audio").getChildFile ("Tessarin Kovo");

    EXPECT_EQ (fs::getDataRootFolder(), expected);
    EXPECT_TRUE (fs::sharedDataRoot().resolved);
    EXPECT_FALSE (expected.exists());
    EXPECT_EQ (fs::getUserKitMappingsFolder(), expected.getChildFile ("Kit Mappings/User"));

    fs::prepareDataFolders();
    EXPECT_TRUE (fs::getFactoryPresetsFolder().isDirectory());
}

TEST (FoundationDataRootResolution, RootIsNeverRelative)
{
    const struct { const char* documents; const char* home; const char* expected; } cases[] = {
        { "/home/u/Documents", "/home/u", "/home/u/Documents/Tessarin Audio/Tessarin Kovo" },
        { "", "/home/u", "/home/u/Tessarin Audio/Tessarin Kovo" },
        { "", "", "/Tessarin Audio/Tessarin Kovo" },
    };

    for (const auto& c : cases)
    {
        const auto documents = juce::String (c.documents).isEmpty() ? juce::File() : juce::File (c.documents);
        const auto home = juce::String (c.home).isEmpty() ? juce::File() : juce::File (c.home);
        EXPECT_EQ (fs::dataRootBelow (documents, home).getFullPathName(), c.expected) << c.documents;
    }
}

TEST_F (FoundationDataRoot, FactoryFoldersAreToldApartFromUserFolders)
{
    const struct { const char* path; bool factory; } cases[] = {
        { "Presets/Factory", true },
        { "Presets/Factory/[Factory] Complex/A Boom.xml", true },
        { "Kit Mappings/Factory/x.xml", true },
        { "Themes/Factory/Acid (D).xml", true },
        { "Presets/User/A Boom.xml", false },
        { "Presets/FactoryCopy/A.xml", false },
        { "Presets/User/../Factory/A.xml", true },
        { "Config/favorites_presets.json", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (fs::isInFactoryFolder (dataRoot, root.getChildFile (c.path)), c.factory) << c.path;
}
} // namespace
