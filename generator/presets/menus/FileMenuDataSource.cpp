#include "generator/presets/menus/FileMenuDataSource.h"

juce::String FileMenuDataSource::parentOfKey (const juce::String& key)
{
    return key.containsChar ('/') ? key.upToLastOccurrenceOf ("/", false, false) : juce::String();
}

juce::String FileMenuDataSource::nameOfKey (const juce::String& key)
{
    return key.containsChar ('/') ? key.fromLastOccurrenceOf ("/", false, false) : key;
}

bool FileMenuDataSource::isLiveFavorite (const juce::String& key)
{
    const auto name = nameOfKey (key);
    for (const auto& row : getEntries (parentOfKey (key)))
        if (! row.isFolder && row.name == name)
            return true;
    return false;
}
