#include "generator/presets/FavoritesStore.h"
#include "support/ChildProcessRun.h"
#include "support/ForkedChild.h"
#include "unit/foundation_data/ScratchFolder.h"

#include <gtest/gtest.h>

// The favourites file of a browser data source.
namespace
{
using Keys = std::set<juce::String>;

TEST (FavoritesStore, LoadsCollapsesAndWritesBackInItsForm)
{
    ScratchFolder scratch;
    const auto file = scratch.write ("Config/favorites.json", R"({"favorites": ["A/x", "b", "A/x", 5], "version": 7})");

    FavoritesStore store (file.getFullPathName());
    EXPECT_EQ (store.favorites, (Keys { "5", "A/x", "b" }));

    store.save();
    EXPECT_EQ (file.loadFileAsString(), "{\r\n  \"version\": 1,\r\n  \"favorites\": [\r\n    \"5\",\r\n    \"A/x\",\r\n    \"b\"\r\n  ]\r\n}");
    EXPECT_EQ (FavoritesStore (file.getFullPathName()).favorites, store.favorites);

    // A store in a folder that does not exist yet creates it on save.
    FavoritesStore fresh (scratch.file ("New/Deeper/favs.json").getFullPathName());
    fresh.favorites.insert ("K");
    fresh.save();
    EXPECT_EQ (FavoritesStore (scratch.file ("New/Deeper/favs.json").getFullPathName()).favorites, (Keys { "K" }));
}

TEST (FavoritesStore, MalformedOrMissingFilesGiveAnEmptySetAndWriteNothing)
{
    ScratchFolder scratch;
    const struct { const char* name; const char* content; } cases[] = {
        { "not-array.json", R"({"version": 1, "favorites": "A"})" },
        { "top-array.json", R"(["A", "B"])" },
        { "empty.json", "" },
        { "garbage.json", "{{{" },
    };
    for (const auto& c : cases)
    {
        const auto file = scratch.write (c.name, c.content);
        FavoritesStore store (file.getFullPathName());
        EXPECT_TRUE (store.favorites.empty()) << c.name;
        EXPECT_EQ (file.loadFileAsString(), c.content) << c.name;
    }

    EXPECT_TRUE (FavoritesStore (scratch.file ("missing.json").getFullPathName()).favorites.empty());
    EXPECT_FALSE (scratch.file ("missing.json").exists());
    scratch.file ("folder.json").createDirectory();
    EXPECT_TRUE (FavoritesStore (scratch.file ("folder.json").getFullPathName()).favorites.empty());
    EXPECT_TRUE (FavoritesStore ("").favorites.empty());
    EXPECT_TRUE (FavoritesStore ("relative/favs.json").favorites.empty());
}

TEST (FavoritesStore, KeysThatCouldLeaveTheLibraryAreDropped)
{
    ScratchFolder scratch;
    const auto file = scratch.write ("favs.json", R"({"favorites": ["ok", "Drums/Kick", "../victim", "a/../../b", "/etc/passwd",
        "C:\\Windows", "a\\b", "a//b", "trail/", ".", "Drums/..", "", "~/x", "Hardware/Korg/Kit"]})");
    FavoritesStore store (file.getFullPathName());
    EXPECT_EQ (store.favorites, (Keys { "Drums/Kick", "Hardware/Korg/Kit", "ok", "~/x" }));
}

TEST (FavoritesStore, SortingAndRenaming)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("favs.json");
    FavoritesStore store (file.getFullPathName());
    store.favorites = { "B/z", "a/b", "c/B", "A/b", "top" };

    const auto sorted = store.getSortedFavorites();
    ASSERT_EQ (sorted.size(), 5u);
    EXPECT_EQ (sorted.back(), "B/z");
    EXPECT_TRUE (FavoritesStore::compareByName ("a/b", "B/z"));
    EXPECT_FALSE (FavoritesStore::compareByName ("A/b", "c/B"));
    EXPECT_FALSE (FavoritesStore::compareByName ("c/B", "A/b"));
    EXPECT_TRUE (FavoritesStore::compareByName ("x/", "y")) << "an empty last part compares the whole key";

    store.renameKey ("Nope", "Other");
    EXPECT_FALSE (file.exists()) << "nothing changed, nothing written";

    store.favorites = { "Drums", "Drums/Kick", "Drums/Sub/Snare", "DrumsX/Kick", "drums/Kick" };
    store.renameKey ("Drums", "Percussion");
    EXPECT_EQ (store.favorites, (Keys { "DrumsX/Kick", "Percussion", "Percussion/Kick", "Percussion/Sub/Snare", "drums/Kick" }));
    EXPECT_EQ (FavoritesStore (file.getFullPathName()).favorites, store.favorites);
}

// Two editors on one favourites file: each writes only its own change into what the file holds
// then, and sees the other's the next time it reads.
TEST (FavoritesStore, TwoInstancesKeepEachOthersChanges)
{
    ScratchFolder scratch;
    const auto path = scratch.file ("Config/favorites.json").getFullPathName();
    const auto onDisk = [&] { return FavoritesStore (path).favorites; };
    FavoritesStore a (path), b (path);

    a.favorites.insert ("A/one");
    ASSERT_TRUE (a.save());
    b.favorites.insert ("B/two");
    ASSERT_TRUE (b.save());
    EXPECT_EQ (onDisk(), (Keys { "A/one", "B/two" })) << "B's stale copy did not erase A's key";
    EXPECT_EQ (b.favorites, onDisk()) << "a save shows the others' keys";

    // A key taken away stays away when the other, which still has it, saves something else.
    a.load();
    a.favorites.erase ("B/two");
    ASSERT_TRUE (a.save());
    b.favorites.insert ("B/three");
    ASSERT_TRUE (b.save());
    EXPECT_EQ (onDisk(), (Keys { "A/one", "B/three" }));

    // A folder renamed in A moves the keys B put in it since A last read.
    b.favorites.insert ("B/four");
    ASSERT_TRUE (b.save());
    a.renameKey ("B", "Beats");
    EXPECT_EQ (onDisk(), (Keys { "A/one", "Beats/four", "Beats/three" }));
    EXPECT_EQ (a.favorites, onDisk());

    EXPECT_EQ (b.favorites, (Keys { "A/one", "B/four", "B/three" })) << "until it reads again";
    b.load();
    EXPECT_EQ (b.favorites, onDisk());
}

// A save that fails keeps this instance's change for its next save, and what another instance
// wrote meanwhile survives that next save too.
TEST (FavoritesStore, AFailedChangeGoesOutWithTheNextOneAmongTheOthersChanges)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("Config/favorites.json");
    const auto path = file.getFullPathName();
    {
        FavoritesStore seed (path);
        for (int i = 0; i < 100; ++i)
            seed.favorites.insert ("Drums/Kept " + juce::String (i));
        ASSERT_TRUE (seed.save());
    }
    const auto before = file.loadFileAsString();

    const auto outcome = ChildProcessRun::runWithFileSizeLimit (file.getSize(), [&] {
        FavoritesStore mine (path), other (path);
        mine.favorites.insert ("Mine/failed");
        if (mine.save() || file.loadFileAsString() != before || mine.favorites.count ("Mine/failed") == 0)
            return false;
        ChildProcessRun::liftFileSizeLimit();
        other.favorites.insert ("Other/meanwhile");
        if (! other.save())
            return false;
        mine.favorites.insert ("Mine/next");
        return mine.save();
    });
    ASSERT_EQ (outcome, ChildProcessRun::Outcome::passed) << toString (outcome);

    const auto keys = FavoritesStore (path).favorites;
    EXPECT_EQ (keys.size(), 103u);
    for (const auto* key : { "Mine/failed", "Mine/next", "Other/meanwhile", "Drums/Kept 99" })
        EXPECT_EQ (keys.count (key), 1u) << key;
}

// Two processes changing one file at once: the lock keeps every read-change-write whole, so no
// change of either is lost.
TEST (FavoritesStore, TwoProcessesSavingAtOnceLoseNothing)
{
    ScratchFolder scratch;
    const auto path = scratch.file ("Config/favorites.json").getFullPathName();
    constexpr int savesEach = 150;
    ForkedChild::Signal go;

    const auto writer = [&] (const juce::String& folder) {
        return [&, folder] {
            FavoritesStore store (path);
            if (! go.wait())
                return false;
            // A save may give up while the other holds the lock for long (a loaded machine): what it
            // leaves pending goes out with the next one, as it does for a musician's next change.
            for (int i = 0; i < savesEach; ++i)
            {
                store.favorites.insert (folder + "/" + juce::String (i));
                store.save();
            }
            for (int attempt = 0; attempt < 100; ++attempt)
                if (store.save())
                    return true;
            return false;
        };
    };
    ForkedChild first (writer ("First")), second (writer ("Second"));
    go.raise();
    go.raise();
    EXPECT_TRUE (first.succeeded());
    EXPECT_TRUE (second.succeeded());

    const auto keys = FavoritesStore (path).favorites;
    EXPECT_EQ (keys.size(), (size_t) (2 * savesEach));
    EXPECT_EQ (keys.count ("First/" + juce::String (savesEach - 1)), 1u);
    EXPECT_EQ (keys.count ("Second/0"), 1u);
}
} // namespace
