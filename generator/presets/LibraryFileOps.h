#pragma once

#include "generator/presets/menus/FileMenuDataSource.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
#include <vector>

// The file work both browser data sources share. Names and folder paths come from outside (the
// browser, favourites, saved state): every path is built here from plain names only and never
// through a symbolic link, so no action reaches anything outside its library folder.
class LibraryFileOps
{
public:
    static constexpr int kMaxDescriptionLength = 1000;

    static bool isFactoryPath (const juce::String& folderPath) { return folderPath.startsWith ("[Factory]"); }
    static juce::String joinPath (const juce::String& folderPath, const juce::String& name);

    // root / folderPath, or root / folderPath / name.xml when a name is given; an empty file when a
    // part is not a plain name or a part below root is a symbolic link.
    static juce::File resolve (const juce::File& root, const juce::String& folderPath, const juce::String& name = {});
    // True when file lies below root and no part between them is a symbolic link.
    static bool isReachable (const juce::File& root, const juce::File& file);
    // folder / name by plain concatenation (getChildFile reads a leading "~" as a home folder).
    static juce::File child (const juce::File& folder, const juce::String& name);
    // Where file lies once from has been renamed or moved to to (from itself or a folder above it);
    // nothing when the move leaves it where it was.
    static std::optional<juce::File> followMove (const juce::File& file, const juce::File& from, const juce::File& to);

    // Direct sub-folders and "*.xml" files of a folder, links left out.
    static juce::Array<juce::File> subFolders (const juce::File& folder);
    static juce::Array<juce::File> xmlFiles (const juce::File& folder);

    // Folders first, then factory rows, then names ignoring case.
    static void sortEntries (std::vector<FileMenuEntry>& rows);

    // True when something in folder is named fileName ignoring case, as the target file system of
    // the product compares names.
    static bool nameTakenIgnoringCase (const juce::File& folder, const juce::String& fileName);

    using DocumentWriter = std::function<bool (const juce::XmlElement&, const juce::File&)>;

    // Documents are parsed from their own text only (no document types, so no entities that reach
    // other files).
    static FileMenuEntryInfo readInfo (const juce::File& file);
    // Sets the root's "author", replaces the Description elements by one last child (cut to 1000
    // characters, none when empty) and writes the file back with the library's writer.
    static bool writeInfo (const juce::File& file, const juce::String& author, const juce::String& description,
                           const DocumentWriter& write);

    // Folder actions inside one user folder. The root itself and "[Factory]" paths are refused.
    static bool createFolder (const juce::File& userRoot, const juce::String& name, const juce::String& parentPath);
    static bool trashFolder (const juce::File& userRoot, const juce::String& folderPath);
    // On success from and to hold the old and the new folder.
    static bool moveFolder (const juce::File& userRoot, const juce::String& oldPath, const juce::String& newPath,
                            juce::File& from, juce::File& to);
    // Renames folder / oldName.xml to newName.xml; on success from and to hold both files.
    static bool renameFile (const juce::File& folder, const juce::String& oldName, const juce::String& newName,
                            juce::File& from, juce::File& to);
};
