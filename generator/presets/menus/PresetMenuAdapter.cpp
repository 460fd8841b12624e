#include "generator/presets/menus/PresetMenuAdapter.h"

#include "core/bindings/filesystem/DataRoot.h"
#include "core/bindings/filesystem/FileNameRules.h"
#include "generator/presets/CorePresetManager.h"
#include "generator/presets/LibraryFileOps.h"
#include "generator/presets/RecycleBin.h"
#include "generator/presets/format/PresetFile.h"

#include <algorithm>
#include <set>

namespace fs = core::bindings::filesystem;
using Ops = LibraryFileOps;

namespace
{
constexpr int kMaxRandomDraws = 30;
}

PresetMenuAdapter::PresetMenuAdapter (core::bindings::presets::PresetManager& presetLibrary, const juce::String& favoritesFile)
    : library (presetLibrary), favorites (favoritesFile)
{
}

juce::String PresetMenuAdapter::defaultFavoritesFile()
{
    return fs::getDataRootFolder().getChildFile ("Config").getChildFile ("favorites_presets.json").getFullPathName();
}

juce::String PresetMenuAdapter::getRootPath() const
{
    return library.getUserPresetsFolder().getParentDirectory().getFullPathName() + "/";
}

juce::String PresetMenuAdapter::getCurrentName() const { return library.getCurrentName(); }

juce::String PresetMenuAdapter::getCurrentFolder() const { return library.getCurrentCategory(); }

bool PresetMenuAdapter::isModified() const { return library.modified.load(); }

void PresetMenuAdapter::refresh() { library.rescanPresets(); }

bool PresetMenuAdapter::isReadOnly (const juce::File& file) const
{
    for (const auto& root : { library.getFactoryPresetsFolder(), library.getLegacySharedRoot() })
        if (root.getFullPathName().isNotEmpty() && (file == root || file.isAChildOf (root)))
            return true;
    return fs::isInFactoryFolder (file);
}

bool PresetMenuAdapter::isListed (const core::bindings::presets::PresetEntry& entry) const
{
    return Ops::isReachable (entry.isFactory ? library.getFactoryPresetsFolder() : library.getUserPresetsFolder(), entry.file);
}

bool PresetMenuAdapter::isFactoryEntry (const juce::String& name, const juce::String& folderPath) const
{
    for (const auto& e : library.getPresetList())
        if (e.name == name && e.category == folderPath)
            return e.isFactory;
    return false;
}

std::vector<FileMenuEntry> PresetMenuAdapter::getEntries (const juce::String& folderPath)
{
    std::vector<FileMenuEntry> rows;
    if (! fs::isPlainFolderPath (folderPath))
        return rows;

    // What the library found through a link is not shown: nothing outside its folders is offered.
    // Only the entries a row comes from are checked; the check reads the disk.
    std::set<juce::String> categories, files;

    if (folderPath.isEmpty())
    {
        for (const auto& e : library.entries)
        {
            if (e.category.isEmpty())
            {
                if (isListed (e))
                    rows.push_back ({ e.name, e.name, false, e.isFactory });
            }
            else if (categories.count (e.category) == 0 && isListed (e))
            {
                categories.insert (e.category);
                rows.push_back ({ e.category, e.category, true, Ops::isFactoryPath (e.category) });
            }
        }
        for (const auto& d : Ops::subFolders (library.getUserPresetsFolder()))
            if (categories.insert (d.getFileName()).second)
                rows.push_back ({ d.getFileName(), d.getFileName(), true, false });
    }
    else
    {
        for (const auto& e : library.entries)
            if (e.category == folderPath && isListed (e))
            {
                files.insert (e.name);
                rows.push_back ({ e.name, Ops::joinPath (folderPath, e.name), false, e.isFactory });
            }

        // Deeper folders are not in the library; the disk lists them.
        for (const auto& [root, factory] : { std::pair { library.getUserPresetsFolder(), false },
                                             std::pair { library.getFactoryPresetsFolder(), true } })
        {
            const auto dir = Ops::resolve (root, folderPath);
            for (const auto& d : Ops::subFolders (dir))
                rows.push_back ({ d.getFileName(), Ops::joinPath (folderPath, d.getFileName()), true, factory });
            for (const auto& f : Ops::xmlFiles (dir))
                if (files.insert (f.getFileNameWithoutExtension()).second)
                    rows.push_back ({ f.getFileNameWithoutExtension(), Ops::joinPath (folderPath, f.getFileNameWithoutExtension()), false, factory });
        }
    }

    Ops::sortEntries (rows);
    return rows;
}

bool PresetMenuAdapter::isFolderListed (const juce::String& folderPath) const
{
    // User content is looked for in the user folder alone, factory content in the factory folder.
    if (! fs::isPlainFolderPath (folderPath))
        return false;
    const auto root = Ops::isFactoryPath (folderPath) ? library.getFactoryPresetsFolder() : library.getUserPresetsFolder();
    return root.getFullPathName().isNotEmpty() && Ops::resolve (root, folderPath).isDirectory();
}

juce::File PresetMenuAdapter::findPresetFile (const juce::String& name, const juce::String& folderPath) const
{
    if (! fs::isPlainName (name) || ! fs::isPlainFolderPath (folderPath))
        return {};

    for (const auto& root : { library.getUserPresetsFolder(), library.getFactoryPresetsFolder(), library.getLegacySharedRoot() })
        if (const auto file = Ops::resolve (root, folderPath, name); file.existsAsFile())
            return file;

    if (folderPath.isEmpty())
        return {};

    // The name is matched exactly: a wildcard character in it must not pick another file.
    const auto user = library.getUserPresetsFolder();
    const auto fileName = name + ".xml";
    for (const auto& f : user.findChildFiles (juce::File::findFiles, true, fileName, juce::File::FollowSymlinks::no))
    {
        const auto parent = f.getParentDirectory();
        const auto folder = parent == user ? juce::String() : parent.getRelativePathFrom (user).replaceCharacter ('\\', '/');
        if (f.getFileName() == fileName && Ops::resolve (user, folder, name) == f)
            return f;
    }
    return {};
}

bool PresetMenuAdapter::loadEntry (const juce::String& name, const juce::String& folderPath)
{
    if (! fs::isPlainName (name) || ! fs::isPlainFolderPath (folderPath))
        return false;
    // The first library entry of that name (in that folder, unless the folder path is empty).
    for (const auto& e : library.entries)
        if (e.name == name && (folderPath.isEmpty() || e.category == folderPath))
        {
            if (isListed (e) && library.loadPresetFile (e.file))
                return true;
            break;
        }
    for (const auto& root : { library.getUserPresetsFolder(), library.getLegacySharedRoot() })
        if (const auto file = Ops::resolve (root, folderPath, name); file.existsAsFile() && library.loadPresetFile (file))
            return true;
    return false;
}

bool PresetMenuAdapter::writeInto (const juce::File& dir, const juce::String& name)
{
    bool written = false;
    const auto file = Ops::resolve (dir, {}, name);
    if (dir != juce::File() && file != juce::File() && ! isReadOnly (file) && (dir.isDirectory() || dir.createDirectory().wasOk()))
        if (const auto xml = library.createPresetXml())
            written = PresetFile::write (*xml, file);

    if (written)
    {
        library.setCurrentPresetFile (file);
        library.modified.store (false);
        library.rescanPresets();
        library.rememberLastPreset();
        if (library.onPresetChanged)
            library.onPresetChanged();
    }

    changed();
    return written;
}

bool PresetMenuAdapter::saveCurrent()
{
    const auto current = library.getCurrentPreset();
    const auto name = current.name;
    const auto folder = current.category;
    if (name.isEmpty() || isFactoryEntry (name, folder))
        return false;
    return writeInto (Ops::resolve (library.getUserPresetsFolder(), folder), name);
}

bool PresetMenuAdapter::saveAs (const juce::String& name, const juce::String& folderPath)
{
    if (! fs::isPlainName (name))
        return false;
    return writeInto (Ops::resolve (library.getUserPresetsFolder(), folderPath), name);
}

juce::File PresetMenuAdapter::writableUserFile (const juce::String& name, const juce::String& folderPath) const
{
    if (isFactoryEntry (name, folderPath))
        return {};
    const auto file = Ops::resolve (library.getUserPresetsFolder(), folderPath, name);
    return file.existsAsFile() && ! isReadOnly (file) ? file : juce::File();
}

bool PresetMenuAdapter::deleteEntry (const juce::String& name, const juce::String& folderPath)
{
    // Exactly the addressed user file: an empty folder path means the root, never a sub-folder.
    const auto file = writableUserFile (name, folderPath);
    if (file == juce::File() || ! RecycleBin::moveToTrash (file))
        return false;

    library.rescanPresets();
    if (library.getCurrentFile() == file)
        library.clearCurrentPreset();
    changed();
    return true;
}

bool PresetMenuAdapter::renameEntry (const juce::String& oldName, const juce::String& newName, const juce::String& folderPath)
{
    const auto file = writableUserFile (oldName, folderPath);
    juce::File from, to;
    if (file == juce::File() || ! Ops::renameFile (file.getParentDirectory(), oldName, newName, from, to))
        return false;

    library.rescanPresets();
    library.currentFileMoved (from, to);
    changed();
    return true;
}

bool PresetMenuAdapter::createFolder (const juce::String& name, const juce::String& parentPath)
{
    if (! Ops::createFolder (library.getUserPresetsFolder(), name, parentPath))
        return false;
    changed();
    return true;
}

bool PresetMenuAdapter::deleteFolder (const juce::String& folderPath)
{
    if (! Ops::trashFolder (library.getUserPresetsFolder(), folderPath))
        return false;
    library.rescanPresets();
    changed();
    return true;
}

bool PresetMenuAdapter::renameFolder (const juce::String& oldPath, const juce::String& newPath)
{
    juce::File from, to;
    if (! Ops::moveFolder (library.getUserPresetsFolder(), oldPath, newPath, from, to))
        return false;
    library.rescanPresets();
    library.currentFileMoved (from, to);
    changed();
    return true;
}

void PresetMenuAdapter::randomize()
{
    const auto count = (int) library.entries.size();
    if (count == 0)
        return;

    juce::Random random (juce::Time::currentTimeMillis());
    std::vector<std::unique_ptr<juce::XmlElement>> documents;
    for (int i = 0; i < std::min (count, kMaxRandomDraws); ++i)
    {
        const auto& entry = library.entries[(size_t) random.nextInt (count)];
        if (entry.file.getFullPathName().isEmpty() || ! isListed (entry))
            continue;
        if (auto xml = PresetFile::read (entry.file))
            documents.push_back (std::move (xml));
    }

    if (documents.empty())
        return;
    library.applyRandomMix (documents, random);
    library.clearCurrentPreset();
    library.modified.store (true);
}

FileMenuEntryInfo PresetMenuAdapter::getEntryInfo (const juce::String& name, const juce::String& folderPath)
{
    return Ops::readInfo (findPresetFile (name, folderPath));
}

bool PresetMenuAdapter::setEntryInfo (const juce::String& name, const juce::String& folderPath,
                                      const juce::String& author, const juce::String& description)
{
    const auto file = writableUserFile (name, folderPath);
    return file != juce::File() && Ops::writeInfo (file, author, description, PresetFile::write);
}

void PresetMenuAdapter::setCurrentInfo (const juce::String& author, const juce::String& description)
{
    library.author = author;
    library.description = description.substring (0, LibraryFileOps::kMaxDescriptionLength);
}
