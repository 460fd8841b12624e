#pragma once

#include <juce_core/juce_core.h>

#include <set>
#include <vector>

// The favourite entries of one browser data source, kept as keys (folder path, "/", name; just the
// name at the root) in a small JSON file. Message thread only.
class FavoritesStore
{
public:
    explicit FavoritesStore (const juce::String& filePath);

    // Reads the file; a missing, unreadable or malformed file gives an empty set. Keys that could
    // leave the library ("..", separators in the wrong places, empty parts) are dropped.
    void load();
    // Replaces the file with {"version": 1, "favorites": [...]}, creating its folder when missing.
    // False when it could not be written: the file keeps its old content and the set keeps the
    // change, so the next save writes it again.
    bool save();

    std::vector<juce::String> getSortedFavorites() const;
    static bool compareByName (const juce::String& a, const juce::String& b);

    // After a rename or move: the key itself and every key below it follow; saves when any changed.
    void renameKey (const juce::String& oldKey, const juce::String& newKey);

    const juce::String& getFilePath() const { return filePath; }

    std::set<juce::String> favorites;

private:
    juce::String filePath;
};
