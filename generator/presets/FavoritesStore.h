#pragma once

#include <juce_core/juce_core.h>

#include <set>
#include <utility>
#include <vector>

// The favourite entries of one browser data source, kept as keys (folder path, "/", name; just the
// name at the root) in a small JSON file that every editor of every process shares. Each instance
// writes only its own changes into what the file holds then, so no editor's stale copy erases
// another's. Message thread only.
class FavoritesStore
{
public:
    explicit FavoritesStore (const juce::String& filePath);

    // Reads the file again; a missing, unreadable or malformed file gives an empty set. Keys that
    // could leave the library ("..", separators in the wrong places, empty parts) are dropped.
    // Changes of this instance not written yet stay applied on top.
    void load();
    // Writes this instance's changes to `favorites` since its last load or save: under the file's
    // lock the file is read again, the keys added and taken away here are applied to what it holds,
    // and the result, in the form {"version": 1, "favorites": [...]}, replaces the file and becomes
    // `favorites`. Creates the folder when missing. False when the file could not be locked or
    // written: it keeps its old content and the changes stay pending for the next save.
    bool save();

    std::vector<juce::String> getSortedFavorites() const;
    static bool compareByName (const juce::String& a, const juce::String& b);

    // After a rename or move: the key itself and every key below it follow, in this instance and in
    // the file; writes the file unless nothing was renamed in either.
    void renameKey (const juce::String& oldKey, const juce::String& newKey);

    const juce::String& getFilePath() const { return filePath; }

    std::set<juce::String> favorites;

private:
    bool hasUsablePath() const;
    std::set<juce::String> readFile() const;

    juce::String filePath;
    // The keys the file held when last read or written; `favorites` differs from it by this
    // instance's own changes.
    std::set<juce::String> synced;
    // Renames and moves not written yet, in order; they apply to the file's keys as they are then.
    std::vector<std::pair<juce::String, juce::String>> pendingMoves;
};
