#pragma once

#include "generator/presets/FavoritesStore.h"
#include "generator/presets/menus/FileMenuDataSource.h"

namespace core::bindings::presets
{
class PresetManager;
struct PresetEntry;
}

// The browser's view of the preset library: its factory and user folders as one tree, with the
// older shared root as a fallback for loading and reading. Factory and shared-root files are
// read-only here; every write goes into the user folder.
class PresetMenuAdapter : public FileMenuDataSource
{
public:
    // favoritesFile: full path of the JSON file ("Config/favorites_presets.json" of the data root).
    PresetMenuAdapter (core::bindings::presets::PresetManager& library, const juce::String& favoritesFile);

    static juce::String defaultFavoritesFile();

    juce::String getTitle() const override { return "PRESETS"; }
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
    bool canRandomize() const override { return true; }
    void randomize() override;
    void refresh() override;
    FavoritesStore& getFavorites() override { return favorites; }
    FileMenuEntryInfo getEntryInfo (const juce::String& name, const juce::String& folderPath) override;
    bool setEntryInfo (const juce::String& name, const juce::String& folderPath,
                       const juce::String& author, const juce::String& description) override;
    void setCurrentInfo (const juce::String& author, const juce::String& description) override;

    // User folder, factory folder, then the older shared root: root / folderPath / name.xml, the first
    // that is a file; with a folder path, then the first file of that name anywhere below the user
    // folder. For loading and reading only: destructive actions address one exact user file.
    juce::File findPresetFile (const juce::String& name, const juce::String& folderPath) const;

private:
    bool writeInto (const juce::File& dir, const juce::String& name);
    // The user file an action may change, or an empty file when it is factory or shared-root content.
    juce::File writableUserFile (const juce::String& name, const juce::String& folderPath) const;
    bool isReadOnly (const juce::File& file) const;
    // The entry's file lies in its root folder and was not reached through a link.
    bool isListed (const core::bindings::presets::PresetEntry& entry) const;

    core::bindings::presets::PresetManager& library;
    FavoritesStore favorites;
};
