#include "generator/presets/FavoritesStore.h"

#include "core/bindings/filesystem/BoundedJsonReader.h"
#include "core/bindings/filesystem/DocumentLimits.h"
#include "core/bindings/filesystem/FileNameRules.h"
#include "core/bindings/filesystem/SafeFileWriter.h"

#include <algorithm>

namespace
{
juce::String nameOfKey (const juce::String& key)
{
    const auto name = key.fromLastOccurrenceOf ("/", false, false);
    return name.isEmpty() ? key : name;
}
} // namespace

FavoritesStore::FavoritesStore (const juce::String& path) : filePath (path) { load(); }

void FavoritesStore::load()
{
    favorites.clear();
    if (filePath.isEmpty() || ! juce::File::isAbsolutePath (filePath))
        return;

    const juce::File file (filePath);
    if (! file.existsAsFile())
        return;

    using namespace core::bindings::filesystem;
    juce::var parsed;
    if (BoundedJsonReader::read (file, DocumentLimits::settingsBytes, parsed).failed() || ! parsed.isObject())
        return;

    const auto list = parsed.getProperty ("favorites", {});
    if (! list.isArray())
        return;

    for (const auto& item : *list.getArray())
        if (const auto key = item.toString(); core::bindings::filesystem::isPlainFolderPath (key) && key.isNotEmpty())
            favorites.insert (key);
}

bool FavoritesStore::save()
{
    if (filePath.isEmpty() || ! juce::File::isAbsolutePath (filePath))
        return false;

    juce::Array<juce::var> list;
    for (const auto& key : favorites)
        list.add (key);

    auto object = std::make_unique<juce::DynamicObject>();
    object->setProperty ("version", 1);
    object->setProperty ("favorites", list);

    const juce::File file (filePath);
    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory())
        folder.createDirectory();
    return core::bindings::filesystem::SafeFileWriter::replaceWithText (
        file, juce::JSON::toString (juce::var (object.release()), false), "\r\n");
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
    std::set<juce::String> renamed;
    bool changed = false;
    const auto prefix = oldKey + "/";

    for (const auto& key : favorites)
    {
        if (key == oldKey)
        {
            renamed.insert (newKey);
            changed = true;
        }
        else if (key.startsWith (prefix))
        {
            renamed.insert (newKey + "/" + key.substring (prefix.length()));
            changed = true;
        }
        else
        {
            renamed.insert (key);
        }
    }

    if (! changed)
        return;
    favorites.swap (renamed);
    save();
}
