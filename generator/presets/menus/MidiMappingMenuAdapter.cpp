#include "generator/presets/menus/MidiMappingMenuAdapter.h"

#include "core/bindings/filesystem/DataRoot.h"
#include "core/bindings/filesystem/FileNameRules.h"
#include "core/bindings/filesystem/SafeFileWriter.h"
#include "generator/presets/LibraryFileOps.h"
#include "generator/presets/MidiMappingManager.h"
#include "generator/presets/RecycleBin.h"

#include <set>

namespace fs = core::bindings::filesystem;
using Ops = LibraryFileOps;

MidiMappingMenuAdapter::MidiMappingMenuAdapter (MidiMappingManager& manager, const juce::String& favoritesFile)
    : mappings (manager), favorites (favoritesFile)
{
}

juce::String MidiMappingMenuAdapter::defaultFavoritesFile()
{
    return fs::getDataRootFolder().getChildFile ("Config").getChildFile ("favorites_midimappings.json").getFullPathName();
}

juce::String MidiMappingMenuAdapter::getRootPath() const
{
    return fs::getDataRootFolder().getChildFile ("Kit Mappings").getFullPathName() + "/";
}

juce::String MidiMappingMenuAdapter::getCurrentName() const { return mappings.getCurrentMappingName(); }

juce::String MidiMappingMenuAdapter::getCurrentFolder() const { return mappings.getCurrentMappingFolder(); }

bool MidiMappingMenuAdapter::isModified() const { return mappings.modified.load(); }

bool MidiMappingMenuAdapter::isFactoryEntry (const juce::String&, const juce::String& folderPath) const
{
    return Ops::isFactoryPath (folderPath);
}

void MidiMappingMenuAdapter::refresh() { mappings.rescanMappings(); }

std::vector<FileMenuEntry> MidiMappingMenuAdapter::getEntries (const juce::String& folderPath)
{
    std::vector<FileMenuEntry> rows;
    if (! fs::isPlainFolderPath (folderPath))
        return rows;

    std::set<juce::String> folders, files;
    auto addFolder = [&] (const juce::String& name, bool factory) {
        if (name.isNotEmpty() && folders.insert (name).second)
            rows.push_back ({ name, Ops::joinPath (folderPath, name), true, factory });
    };
    auto addFile = [&] (const juce::String& name, bool factory) {
        files.insert (name);
        rows.push_back ({ name, Ops::joinPath (folderPath, name), false, factory });
    };

    const bool factoryHere = Ops::isFactoryPath (folderPath);
    const auto prefix = folderPath + "/";
    for (const auto& e : mappings.getMappingList())
    {
        if (folderPath.isEmpty())
        {
            if (e.category.isEmpty())
                addFile (e.name, false);
            else
            {
                const auto segment = e.category.upToFirstOccurrenceOf ("/", false, false);
                addFolder (segment, Ops::isFactoryPath (segment));
            }
        }
        else if (e.category == folderPath)
        {
            addFile (e.name, factoryHere);
        }
        else if (e.category.startsWith (prefix))
        {
            addFolder (e.category.substring (prefix.length()).upToFirstOccurrenceOf ("/", false, false), factoryHere);
        }
    }

    // Only the user folder is read from the disk; factory content comes from the library alone.
    const auto dir = Ops::resolve (mappings.getUserFolder(), folderPath);
    for (const auto& d : Ops::subFolders (dir))
        addFolder (d.getFileName(), false);
    if (folderPath.isNotEmpty())
        for (const auto& f : Ops::xmlFiles (dir))
            if (files.count (f.getFileNameWithoutExtension()) == 0)
                addFile (f.getFileNameWithoutExtension(), false);

    Ops::sortEntries (rows);
    return rows;
}

bool MidiMappingMenuAdapter::isFolderListed (const juce::String& folderPath) const
{
    // User content is looked for in the user folder alone, factory content in the factory folder.
    if (! fs::isPlainFolderPath (folderPath))
        return false;
    const auto root = Ops::isFactoryPath (folderPath) ? mappings.getFactoryFolder() : mappings.getUserFolder();
    return root.getFullPathName().isNotEmpty() && Ops::resolve (root, folderPath).isDirectory();
}

juce::File MidiMappingMenuAdapter::findMappingFile (const juce::String& name, const juce::String& folderPath) const
{
    for (const auto& root : { mappings.getUserFolder(), mappings.getFactoryFolder() })
        if (const auto file = Ops::resolve (root, folderPath, name); file.existsAsFile())
            return file;
    return {};
}

bool MidiMappingMenuAdapter::loadEntry (const juce::String& name, const juce::String& folderPath)
{
    if (! fs::isPlainName (name) || ! fs::isPlainFolderPath (folderPath))
        return false;
    if (mappings.loadMappingByName (name, folderPath))
        return true;
    const auto file = Ops::resolve (mappings.getUserFolder(), folderPath, name);
    return file.existsAsFile() && mappings.loadMappingFile (file);
}

bool MidiMappingMenuAdapter::writeInto (const juce::File& dir, const juce::String& name)
{
    bool written = false;
    const auto file = Ops::resolve (dir, {}, name);
    if (dir != juce::File() && file != juce::File() && ! fs::isInFactoryFolder (file)
        && (dir.isDirectory() || dir.createDirectory().wasOk()))
        written = fs::SafeFileWriter::replaceWithXml (file, *mappings.createMappingXml());

    if (written)
    {
        mappings.setCurrentMappingFile (file);
        mappings.modified.store (false);
        mappings.rescanMappings();
        if (mappings.onCurrentMappingChanged)
            mappings.onCurrentMappingChanged();
    }

    changed();
    return written;
}

bool MidiMappingMenuAdapter::saveCurrent()
{
    const auto name = mappings.getCurrentMappingName();
    if (name.isEmpty())
        return false;

    const bool hasFile = mappings.getCurrentMappingFile().getFullPathName().isNotEmpty();
    return writeInto (Ops::resolve (mappings.getUserFolder(), hasFile ? mappings.getCurrentMappingFolder() : juce::String()), name);
}

bool MidiMappingMenuAdapter::saveAs (const juce::String& name, const juce::String& folderPath)
{
    if (! fs::isPlainName (name))
        return false;
    return writeInto (Ops::resolve (mappings.getUserFolder(), folderPath), name);
}

bool MidiMappingMenuAdapter::deleteEntry (const juce::String& name, const juce::String& folderPath)
{
    if (isFactoryEntry (name, folderPath))
        return false;

    // Exactly the addressed user file: an empty folder path means the root, never a sub-folder.
    const auto file = Ops::resolve (mappings.getUserFolder(), folderPath, name);
    if (! file.existsAsFile() || fs::isInFactoryFolder (file) || ! RecycleBin::moveToTrash (file))
        return false;

    mappings.rescanMappings();
    if (mappings.getCurrentMappingFile() == file)
        mappings.clearCurrentMapping();
    changed();
    return true;
}

bool MidiMappingMenuAdapter::renameEntry (const juce::String& oldName, const juce::String& newName, const juce::String& folderPath)
{
    if (isFactoryEntry (oldName, folderPath))
        return false;

    juce::File from, to;
    const auto dir = Ops::resolve (mappings.getUserFolder(), folderPath);
    if (dir == juce::File() || ! Ops::renameFile (dir, oldName, newName, from, to))
        return false;

    mappings.rescanMappings();
    mappings.currentFileMoved (from, to);
    changed();
    return true;
}

bool MidiMappingMenuAdapter::createFolder (const juce::String& name, const juce::String& parentPath)
{
    if (! Ops::createFolder (mappings.getUserFolder(), name, parentPath))
        return false;
    changed();
    return true;
}

bool MidiMappingMenuAdapter::deleteFolder (const juce::String& folderPath)
{
    if (! Ops::trashFolder (mappings.getUserFolder(), folderPath))
        return false;
    mappings.rescanMappings();
    changed();
    return true;
}

bool MidiMappingMenuAdapter::renameFolder (const juce::String& oldPath, const juce::String& newPath)
{
    juce::File from, to;
    if (! Ops::moveFolder (mappings.getUserFolder(), oldPath, newPath, from, to))
        return false;
    mappings.rescanMappings();
    mappings.currentFileMoved (from, to);
    changed();
    return true;
}

FileMenuEntryInfo MidiMappingMenuAdapter::getEntryInfo (const juce::String& name, const juce::String& folderPath)
{
    auto info = Ops::readInfo (findMappingFile (name, folderPath));
    info.rootElement = {};
    return info;
}

bool MidiMappingMenuAdapter::setEntryInfo (const juce::String& name, const juce::String& folderPath,
                                           const juce::String& author, const juce::String& description)
{
    if (isFactoryEntry (name, folderPath))
        return false;
    return Ops::writeInfo (findMappingFile (name, folderPath), author, description,
                           [] (const juce::XmlElement& xml, const juce::File& file)
                           { return fs::SafeFileWriter::replaceWithXml (file, xml); });
}

void MidiMappingMenuAdapter::setCurrentInfo (const juce::String& author, const juce::String& description)
{
    mappings.author = author;
    mappings.description = description.substring (0, MidiMappingManager::kMaxDescriptionLength);
}
