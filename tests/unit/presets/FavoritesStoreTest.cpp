#include "generator/presets/FavoritesStore.h"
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
} // namespace
