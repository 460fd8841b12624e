#include "generator/presets/FavoritesStore.h"

#include "core/bindings/filesystem/BoundedJsonReader.h"
#include "core/bindings/filesystem/DocumentLimits.h"
#include "core/bindings/filesystem/FileLock.h"
#include "core/bindings/filesystem/FileNameRules.h"
#include "core/bindings/filesystem/SafeFileWriter.h"

#include <algorithm>

namespace fs = core::bindings::filesystem;

namespace
{
using Keys = std::set<juce::String>;

juce::String nameOfKey (const juce::String& key)
{
    const auto name = key.fromLastOccurrenceOf ("/", false, false);
    return name.isEmpty() ? key : name;
}

// The key itself and every key below it follow a rename or move.
Keys moved (const Keys& keys, const juce::String& oldKey, const juce::String& newKey)
{
    Keys result;
    const auto prefix = oldKey + "/";
    for (const auto& key : keys)
    {
        if (key == oldKey)
            result.insert (newKey);
        else if (key.startsWith (prefix))
            result.insert (newKey + "/" + key.substring (prefix.length()));
        else
            result.insert (key);
    }
    return result;
}

// What the file holds with one instance's changes applied: its moves, then the keys it added and
// took away relative to the file as it last saw it.
Keys withChanges (const Keys& onDisk, const Keys& seen, const Keys& mine, const std::vector<std::pair<juce::String, juce::String>>& moves)
{
    auto result = onDisk;
    auto base = seen;
    for (const auto& [from, to] : moves)
    {
        result = moved (result, from, to);
        base = moved (base, from, to);
    }
    for (const auto& key : base)
        if (mine.count (key) == 0)
            result.erase (key);
    for (const auto& key : mine)
        if (base.count (key) == 0)
            result.insert (key);
    return result;
}
} // namespace

FavoritesStore::FavoritesStore (const juce::String& path) : filePath (path) { load(); }

bool FavoritesStore::hasUsablePath() const
{
    return filePath.isNotEmpty() && juce::File::isAbsolutePath (filePath);
}

std::set<juce::String> FavoritesStore::readFile() const
{
    Keys keys;
    if (! hasUsablePath())
        return keys;

    const juce::File file (filePath);
    if (! file.existsAsFile())
        return keys;

    juce::var parsed;
    if (fs::BoundedJsonReader::read (file, fs::DocumentLimits::settingsBytes, parsed).failed() || ! parsed.isObject())
        return keys;

    const auto list = parsed.getProperty ("favorites", {});
    if (! list.isArray())
        return keys;

    for (const auto& item : *list.getArray())
        if (const auto key = item.toString(); fs::isPlainFolderPath (key) && key.isNotEmpty())
            keys.insert (key);
    return keys;
}

void FavoritesStore::load()
{
    auto onDisk = readFile();
    favorites = withChanges (onDisk, synced, favorites, pendingMoves);
    synced = std::move (onDisk);
}

bool FavoritesStore::save()
{
    if (! hasUsablePath())
        return false;

    const juce::File file (filePath);
    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory())
        folder.createDirectory();

    // No other editor's save comes between this read and this write.
    const fs::FileLock lock (file);
    auto onDisk = readFile();
    const auto merged = withChanges (onDisk, synced, favorites, pendingMoves);

    juce::Array<juce::var> list;
    for (const auto& key : merged)
        list.add (key);

    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty ("version", 1);
    object->setProperty ("favorites", list);
    const auto written = lock.isLocked()
                         && fs::SafeFileWriter::replaceWithText (file, juce::JSON::toString (juce::var (object.release()), false), "\r\n");

    // Either way the other editors' changes show now; on failure this one's wait for the next save.
    favorites = merged;
    if (! written)
    {
        synced = std::move (onDisk);
        return false;
    }
    synced = merged;
    pendingMoves.clear();
    return true;
}

std::vector<juce::String> FavoritesStore::getSortedFavorites() const
{
    std::vector<juce::String> sorted (favorites.begin(), favorites.end());
    std::sort (sorted.begin(), sorted.end(), compareByName);
    return sorted;
}

bool FavoritesStore::compareByName (const juce::String& a, const juce::String& b)
{
    return nameOfKey (a).compareIgnoreCase (nameOfKey (b)) < 0;
}

void FavoritesStore::renameKey (const juce::String& oldKey, const juce::String& newKey)
{
    const auto renamed = moved (favorites, oldKey, newKey);
    const auto onDisk = readFile();
    if (renamed == favorites && moved (onDisk, oldKey, newKey) == onDisk)
        return;

    // Applied again to the file as it is when written, so keys another editor added below the old
    // path move too.
    favorites = renamed;
    pendingMoves.emplace_back (oldKey, newKey);
    save();
}
