#include "ScratchFolder.h"
#include "support/ChildProcessRun.h"

#include "foundation/content/FactoryFileSync.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A small embedded group built at run time; the lookup finds entries by symbol name.
class FixtureGroup
{
public:
    struct Entry
    {
        std::string fileName;
        std::string content; // empty: the lookup gives no bytes
    };

    explicit FixtureGroup (std::vector<Entry> sortedEntries) : entries (std::move (sortedEntries))
    {
        for (const auto& e : entries)
            symbols.push_back (makeResourceSymbolName (juce::String::fromUTF8 (e.fileName.c_str())).toStdString());

        for (size_t i = 0; i < entries.size(); ++i)
        {
            symbolPointers.push_back (symbols[i].c_str());
            namePointers.push_back (entries[i].fileName.c_str());
        }

        set.count = (int) entries.size();
        set.symbolNames = symbolPointers.data();
        set.originalFilenames = namePointers.data();
        set.lookup = &FixtureGroup::lookup;
        current = this;
    }

    ~FixtureGroup() { current = nullptr; }

    EmbeddedResourceSet set;

private:
    static const char* lookup (const char* symbol, int& size)
    {
        size = 0;
        if (current == nullptr || symbol == nullptr)
            return nullptr;

        for (size_t i = 0; i < current->symbols.size(); ++i)
            if (current->symbols[i] == symbol && ! current->entries[i].content.empty())
            {
                size = (int) current->entries[i].content.size();
                return current->entries[i].content.data();
            }

        return nullptr;
    }

    static inline FixtureGroup* current = nullptr;
    std::vector<Entry> entries;
    std::vector<std::string> symbols;
    std::vector<const char*> symbolPointers, namePointers;
};

class FoundationDataFactorySync : public ::testing::Test
{
protected:
    ScratchFolder scratch;
    juce::File target = scratch.file ("root/Presets/Factory");
    juce::File stamp = scratch.file ("root/Config/.factory_presets_version");
    juce::File manifest = scratch.file ("root/Config/.factory_presets_manifest");

    FixtureGroup group { {
        { "[Factory] Complex__A Boom.xml", "<a/>" },
        { "[Factory] Complex__Basement.xml", "<b/>" },
        { "[Factory] Hardware__Korg__Electribe ER-1.xml", "<er1/>" },
        { "[Factory] Init.xml", "<init/>" },
        { "[Factory] Notes.txt", "not installed" },
    } };

    bool sync() { return syncFactoryFiles (group.set, target, stamp, manifest); }
};

TEST (FoundationDataFactoryPath, SplitsAtEveryDoubleUnderscore)
{
    const struct { const char* name; std::vector<const char*> pieces; } cases[] = {
        { "a____b.xml", { "a", "", "b.xml" } },
        { "[Factory] Complex__A Boom.xml", { "[Factory] Complex", "A Boom.xml" } },
        { "[Factory] Hardware__Korg__Electribe ER-1.xml", { "[Factory] Hardware", "Korg", "Electribe ER-1.xml" } },
        { "[Factory] Init.xml", { "[Factory] Init.xml" } },
        { "single_underscore.xml", { "single_underscore.xml" } },
        { "__lead.xml", { "", "lead.xml" } },
        { "trail__", { "trail", "" } },
    };

    for (const auto& c : cases)
    {
        juce::StringArray expected;
        for (auto* p : c.pieces)
            expected.add (p);
        EXPECT_EQ (splitFactoryResourcePath (c.name), expected) << c.name;
    }
}

TEST_F (FoundationDataFactorySync, InstallsTheTreeWithManifestAndStamp)
{
    EXPECT_TRUE (sync());

    EXPECT_EQ (target.getChildFile ("[Factory] Complex/A Boom.xml").loadFileAsString(), "<a/>");
    EXPECT_EQ (target.getChildFile ("[Factory] Hardware/Korg/Electribe ER-1.xml").loadFileAsString(), "<er1/>");
    EXPECT_EQ (target.getChildFile ("[Factory] Init.xml").loadFileAsString(), "<init/>");
    EXPECT_FALSE (target.getChildFile ("[Factory] Notes.txt").exists());

    juce::MemoryBlock manifestBytes;
    ASSERT_TRUE (manifest.loadFileAsData (manifestBytes));
    EXPECT_EQ (manifestBytes.toString(),
               "[Factory] Complex/A Boom.xml\r\n[Factory] Complex/Basement.xml\r\n"
               "[Factory] Hardware/Korg/Electribe ER-1.xml\r\n[Factory] Init.xml");

    juce::MemoryBlock stampBytes;
    ASSERT_TRUE (stamp.loadFileAsData (stampBytes));
    EXPECT_EQ (stampBytes.toString(), "2.0.0");
    EXPECT_FALSE (sync()) << "a current stamp leaves everything alone";
}

TEST_F (FoundationDataFactorySync, StampDecidesWhetherToInstall)
{
    const struct { const char* stampText; bool folderInstead; bool installs; } cases[] = {
        { "2.0.0", false, false },
        { "2.0.0\n", false, false },
        { "  2.0.0\r\n", false, false },
        { "1.9.0", false, true },
        { "2.0.0.1", false, true },
        { "", false, true },
        { nullptr, true, true },
    };

    for (const auto& c : cases)
    {
        target.deleteRecursively();
        stamp.deleteRecursively();
        if (c.folderInstead)
            stamp.createDirectory();
        else
            scratch.write ("root/Config/.factory_presets_version", c.stampText);

        // A folder where the stamp goes: the files are installed, but no stamp can be written,
        // so the run reports failure and the next start installs again.
        EXPECT_EQ (sync(), c.installs && ! c.folderInstead) << (c.stampText != nullptr ? c.stampText : "(folder)");
        EXPECT_EQ (target.getChildFile ("[Factory] Init.xml").existsAsFile(), c.installs);
    }
}

TEST_F (FoundationDataFactorySync, NewStampRestoresEditedAndDeletedFiles)
{
    ASSERT_TRUE (sync());
    target.getChildFile ("[Factory] Complex/A Boom.xml").replaceWithText ("edited");
    target.getChildFile ("[Factory] Init.xml").deleteFile();

    EXPECT_FALSE (sync());
    EXPECT_EQ (target.getChildFile ("[Factory] Complex/A Boom.xml").loadFileAsString(), "edited");

    stamp.replaceWithText ("1.0.0");
    EXPECT_TRUE (sync());
    EXPECT_EQ (target.getChildFile ("[Factory] Complex/A Boom.xml").loadFileAsString(), "<a/>");
    EXPECT_EQ (target.getChildFile ("[Factory] Init.xml").loadFileAsString(), "<init/>");
}

TEST_F (FoundationDataFactorySync, RemovesStaleFactoryFilesAndNothingElse)
{
    scratch.write ("root/Presets/Factory/[Factory] Complex/Old Name.xml", "stale");
    scratch.write ("root/Presets/Factory/Own.xml", "a user's file in the factory folder");
    scratch.write ("root/Presets/Factory/[Factory] Complex/readme.txt", "kept beside xml");
    scratch.write ("root/Presets/Factory/[Factory] Gone/notes.txt", "folder without xml");
    scratch.write ("root/Presets/Factory/[Factory] Gone/Deeper/old.xml", "stale");
    scratch.write ("root/Presets/Factory/Empty/Nested/Empty/placeholder.txt", "no xml");
    scratch.write ("root/Presets/User/Mine.xml", "user");
    scratch.write ("root/Presets/Factory Backup/Copy.xml", "sibling");

    ASSERT_TRUE (sync());

    EXPECT_FALSE (target.getChildFile ("[Factory] Complex/Old Name.xml").exists());
    EXPECT_FALSE (target.getChildFile ("Own.xml").exists());
    EXPECT_TRUE (target.getChildFile ("[Factory] Complex/readme.txt").existsAsFile());
    EXPECT_FALSE (target.getChildFile ("[Factory] Gone").exists());
    EXPECT_FALSE (target.getChildFile ("Empty").exists());
    EXPECT_EQ (scratch.file ("root/Presets/User/Mine.xml").loadFileAsString(), "user");
    EXPECT_EQ (scratch.file ("root/Presets/Factory Backup/Copy.xml").loadFileAsString(), "sibling");
    EXPECT_TRUE (target.getChildFile ("[Factory] Hardware/Korg/Electribe ER-1.xml").existsAsFile());
}

TEST_F (FoundationDataFactorySync, FollowsNoSymbolicLink)
{
    const auto outsideTree = scratch.file ("outside");
    scratch.write ("outside/Keep.xml", "outside xml");
    scratch.write ("outside/Sub/Deep.xml", "outside deep");
    const auto outsideFile = scratch.write ("elsewhere/Init target.xml", "do not overwrite");
    target.createDirectory();

    // A linked folder that is not part of the group, a link in place of a factory folder and a
    // link in place of a factory file.
    ASSERT_TRUE (outsideTree.createSymbolicLink (target.getChildFile ("Linked Folder"), true));
    ASSERT_TRUE (outsideTree.createSymbolicLink (target.getChildFile ("[Factory] Complex"), true));
    ASSERT_TRUE (outsideFile.createSymbolicLink (target.getChildFile ("[Factory] Init.xml"), true));

    ASSERT_TRUE (sync());

    EXPECT_EQ (scratch.file ("outside/Keep.xml").loadFileAsString(), "outside xml");
    EXPECT_EQ (scratch.file ("outside/Sub/Deep.xml").loadFileAsString(), "outside deep");
    EXPECT_FALSE (scratch.file ("outside/A Boom.xml").exists()) << "nothing is written through a link";
    EXPECT_EQ (outsideFile.loadFileAsString(), "do not overwrite");

    EXPECT_FALSE (target.getChildFile ("Linked Folder").exists());
    EXPECT_FALSE (target.getChildFile ("[Factory] Complex").isSymbolicLink());
    EXPECT_EQ (target.getChildFile ("[Factory] Complex/A Boom.xml").loadFileAsString(), "<a/>");
    EXPECT_FALSE (target.getChildFile ("[Factory] Init.xml").isSymbolicLink());
    EXPECT_EQ (target.getChildFile ("[Factory] Init.xml").loadFileAsString(), "<init/>");
}

TEST_F (FoundationDataFactorySync, FailedWriteLeavesTheStampSoTheNextStartRepeats)
{
    // A folder with content where the second file belongs makes its write fail.
    scratch.write ("root/Presets/Factory/[Factory] Complex/Basement.xml/blocker", "x");
    stamp.getParentDirectory().createDirectory();
    stamp.replaceWithText ("1.0.0");

    EXPECT_FALSE (sync());

    EXPECT_EQ (target.getChildFile ("[Factory] Complex/A Boom.xml").loadFileAsString(), "<a/>") << "written before";
    EXPECT_FALSE (target.getChildFile ("[Factory] Init.xml").exists()) << "nothing written after";
    EXPECT_EQ (stamp.loadFileAsString(), "1.0.0");

    target.getChildFile ("[Factory] Complex/Basement.xml").deleteRecursively();
    EXPECT_TRUE (sync());
    EXPECT_EQ (target.getChildFile ("[Factory] Init.xml").loadFileAsString(), "<init/>");
    EXPECT_EQ (stamp.loadFileAsString(), "2.0.0");
}

TEST_F (FoundationDataFactorySync, FullDiskKeepsTheOldInstallAndItsStamp)
{
    const std::string large (9000, 'x');
    FixtureGroup bigger { {
        { "[Factory] Big.xml", "<big>" + large + "</big>" },
        { "[Factory] Init.xml", "<init/>" },
    } };
    const auto big = target.getChildFile ("[Factory] Big.xml");
    scratch.write ("root/Presets/Factory/[Factory] Big.xml", "<old/>");
    scratch.write ("root/Config/.factory_presets_version", "1.0.0");

    const auto outcome = ChildProcessRun::runWithFileSizeLimit (4096, [&]
                                                                { return ! syncFactoryFiles (bigger.set, target, stamp, manifest); });
    EXPECT_EQ (outcome, ChildProcessRun::Outcome::passed) << toString (outcome);
    EXPECT_EQ (big.loadFileAsString(), "<old/>");
    EXPECT_EQ (stamp.loadFileAsString(), "1.0.0") << "the next start installs again";

    EXPECT_TRUE (syncFactoryFiles (bigger.set, target, stamp, manifest));
    EXPECT_EQ (big.getSize(), (juce::int64) large.size() + 11);
    EXPECT_EQ (stamp.loadFileAsString(), "2.0.0");
}

TEST_F (FoundationDataFactorySync, ResourceWithoutBytesStillCountsAsInstalled)
{
    FixtureGroup hollow { {
        { "[Factory] Complex__Empty.xml", "" },
        { "[Factory] Init.xml", "<init/>" },
    } };
    scratch.write ("root/Presets/Factory/[Factory] Complex/Empty.xml", "old copy");

    EXPECT_TRUE (syncFactoryFiles (hollow.set, target, stamp, manifest));

    EXPECT_EQ (target.getChildFile ("[Factory] Complex/Empty.xml").loadFileAsString(), "old copy");
    EXPECT_EQ (manifest.loadFileAsString(), "[Factory] Complex/Empty.xml\r\n[Factory] Init.xml");
}
} // namespace
