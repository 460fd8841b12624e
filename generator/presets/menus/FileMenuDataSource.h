#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

class FavoritesStore;

// One listed row of the browser.
struct FileMenuEntry
{
    juce::String name; // file name without ".xml", or the folder's name
    juce::String path; // folder path + "/" + name, or just the name at the root
    bool isFolder = false;
    bool isFactory = false;
    // A row that only tells something ("(No favorites)"): never selected, no action applies to it.
    bool isPlaceholder = false;
};

// The annotation of one file.
struct FileMenuEntryInfo
{
    juce::String author;
    juce::String description; // at most 1000 characters
    juce::String rootElement; // presets only
};

// Everything the browser lists, loads, saves, renames, deletes or annotates goes through this.
// Folder paths are "/"-separated and relative to the library root ("" is the root). Failures are a
// false, empty or default result; nothing throws or shows a message. Message thread only.
class FileMenuDataSource
{
public:
    virtual ~FileMenuDataSource() = default;

    virtual juce::String getTitle() const = 0;
    virtual juce::String getRootPath() const = 0;
    virtual std::vector<FileMenuEntry> getEntries (const juce::String& folderPath) = 0;
    // True when the folder that holds such entries is there to be listed: the user folder at that
    // path, or the factory folder for factory paths. One on a drive that is not mounted is not, and
    // says nothing about the files it holds.
    virtual bool isFolderListed (const juce::String& folderPath) const = 0;
    virtual juce::String getCurrentName() const = 0;
    virtual juce::String getCurrentFolder() const = 0;
    virtual bool isModified() const = 0;
    virtual bool loadEntry (const juce::String& name, const juce::String& folderPath) = 0;
    virtual bool saveCurrent() = 0;
    virtual bool saveAs (const juce::String& name, const juce::String& folderPath) = 0;
    virtual bool deleteEntry (const juce::String& name, const juce::String& folderPath) = 0;
    virtual bool renameEntry (const juce::String& oldName, const juce::String& newName, const juce::String& folderPath) = 0;
    virtual bool createFolder (const juce::String& name, const juce::String& parentPath) = 0;
    virtual bool deleteFolder (const juce::String& folderPath) = 0;
    // Both paths relative to the User folder.
    virtual bool renameFolder (const juce::String& oldPath, const juce::String& newPath) = 0;
    virtual bool isFactoryEntry (const juce::String& name, const juce::String& folderPath) const = 0;
    virtual bool canRandomize() const = 0;
    virtual void randomize() = 0;
    virtual void refresh() = 0;
    virtual FavoritesStore& getFavorites() = 0;
    virtual FileMenuEntryInfo getEntryInfo (const juce::String& name, const juce::String& folderPath) = 0;
    virtual bool setEntryInfo (const juce::String& name, const juce::String& folderPath,
                               const juce::String& author, const juce::String& description) = 0;
    virtual void setCurrentInfo (const juce::String& author, const juce::String& description) = 0;

    // Called after every save and save-as attempt and after every successful delete, rename and
    // folder operation; the browser also calls it after editing the current entry's info.
    std::function<void()> onChange;

    // The favourite key of a row and the test the browser uses to drop dead keys.
    static juce::String parentOfKey (const juce::String& key);
    static juce::String nameOfKey (const juce::String& key);
    bool isLiveFavorite (const juce::String& key);

protected:
    void changed()
    {
        if (onChange)
            onChange();
    }
};
