#pragma once

#include "generator/presets/FavoritesStore.h"
#include "generator/presets/menus/FileMenuDataSource.h"

class MidiMappingManager;

// The browser's view of the kit mappings: the factory and user folders of the mapping manager as
// one tree. Factory files are read-only here; every write goes into the user folder.
class MidiMappingMenuAdapter : public FileMenuDataSource
{
public:
    // favoritesFile: full path of the JSON file ("Config/favorites_midimappings.json" of the data root).
    MidiMappingMenuAdapter (MidiMappingManager& manager, const juce::String& favoritesFile);

    static juce::String defaultFavoritesFile();

    juce::String getTitle() const override { return "KIT MAPPING"; }
    juce::String getRootPath() const override;
    std::vector<FileMenuEntry> getEntries (const juce::String& folderPath) override;
    bool isFolderListed (const juce::String& folderPath) const override;
    juce::String getCurrentName() const override;
    juce::String getCurrentFolder() const override;
    bool isModified() const override;
    bool loadEntry (const juce::String& name, const juce::String& folderPath) override;
    bool saveCurrent() override;
    bool saveAs (const juce::String& name, const juce::String& folderPath) override;
    bool deleteEntry (const juce::String& name, const juce::String& folderPath) override;
    bool renameEntry (const juce::String& oldName, const juce::String& newName, const juce::String& folderPath) override;
    bool createFolder (const juce::String& name, const juce::String& parentPath) override;
    bool deleteFolder (const juce::String& folderPath) override;
    bool renameFolder (const juce::String& oldPath, const juce::String& newPath) override;
    bool isFactoryEntry (const juce::String& name, const juce::String& folderPath) const override;
    bool canRandomize() const override { return false; }
    void randomize() override {}
    void refresh() override;
    FavoritesStore& getFavorites() override { return favorites; }
    FileMenuEntryInfo getEntryInfo (const juce::String& name, const juce::String& folderPath) override;
    bool setEntryInfo (const juce::String& name, const juce::String& folderPath,
                       const juce::String& author, const juce::String& description) override;
    void setCurrentInfo (const juce::String& author, const juce::String& description) override;

    // User folder, then factory folder: root / folderPath / name.xml, the first that is a file.
    juce::File findMappingFile (const juce::String& name, const juce::String& folderPath) const;

private:
    bool writeInto (const juce::File& dir, const juce::String& name);

    MidiMappingManager& mappings;
    FavoritesStore favorites;
};
