#include "generator/presets/LibraryFileOps.h"

#include "core/bindings/filesystem/DataRoot.h"
#include "core/bindings/filesystem/FileNameRules.h"
#include "generator/presets/RecycleBin.h"
#include "generator/presets/format/PresetFile.h"

#include <algorithm>

namespace fs = core::bindings::filesystem;

juce::String LibraryFileOps::joinPath (const juce::String& folderPath, const juce::String& name)
{
    return folderPath.isEmpty() ? name : folderPath + "/" + name;
}

juce::File LibraryFileOps::child (const juce::File& folder, const juce::String& name)
{
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + name);
}

std::optional<juce::File> LibraryFileOps::followMove (const juce::File& file, const juce::File& from, const juce::File& to)
{
    if (file == juce::File() || from == juce::File())
        return std::nullopt;
    if (file == from)
        return to;
    if (file.isAChildOf (from))
        return to.getChildFile (file.getRelativePathFrom (from));
    return std::nullopt;
}

juce::File LibraryFileOps::resolve (const juce::File& root, const juce::String& folderPath, const juce::String& name)
{
    if (root.getFullPathName().isEmpty() || ! fs::isPlainFolderPath (folderPath))
        return {};
    if (name.isNotEmpty() && ! fs::isPlainName (name))
        return {};

    auto file = root;
    for (const auto& part : juce::StringArray::fromTokens (folderPath, "/", {}))
    {
        file = child (file, part);
        if (file.isSymbolicLink())
            return {};
    }

    if (name.isNotEmpty())
    {
        file = child (file, name + ".xml");
        if (file.isSymbolicLink())
            return {};
    }

    return file == root || file.isAChildOf (root) ? file : juce::File();
}

bool LibraryFileOps::isReachable (const juce::File& root, const juce::File& file)
{
    if (root.getFullPathName().isEmpty() || ! file.isAChildOf (root))
        return false;
    for (auto f = file; f != root; f = f.getParentDirectory())
        if (f.isSymbolicLink())
            return false;
    return true;
}

juce::Array<juce::File> LibraryFileOps::subFolders (const juce::File& folder)
{
    juce::Array<juce::File> result;
    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return result;
    for (const auto& d : folder.findChildFiles (juce::File::findDirectories, false, "*", juce::File::FollowSymlinks::no))
        if (! d.isSymbolicLink())
            result.add (d);
    return result;
}

juce::Array<juce::File> LibraryFileOps::xmlFiles (const juce::File& folder)
{
    juce::Array<juce::File> result;
    if (folder.getFullPathName().isEmpty() || ! folder.isDirectory())
        return result;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*.xml", juce::File::FollowSymlinks::no))
        if (! f.isSymbolicLink())
            result.add (f);
    return result;
}

void LibraryFileOps::sortEntries (std::vector<FileMenuEntry>& rows)
{
    std::sort (rows.begin(), rows.end(), [] (const FileMenuEntry& a, const FileMenuEntry& b) {
        if (a.isFolder != b.isFolder)
            return a.isFolder;
        if (a.isFactory != b.isFactory)
            return a.isFactory;
        return a.name.compareIgnoreCase (b.name) < 0;
    });
}

bool LibraryFileOps::nameTakenIgnoringCase (const juce::File& folder, const juce::String& fileName)
{
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
        if (f.getFileName().equalsIgnoreCase (fileName))
            return true;
    return false;
}

FileMenuEntryInfo LibraryFileOps::readInfo (const juce::File& file)
{
    FileMenuEntryInfo info;
    if (file.getFullPathName().isEmpty())
        return info;

    const auto xml = PresetFile::read (file);
    if (xml == nullptr)
        return info;

    info.author = xml->getStringAttribute ("author");
    info.rootElement = xml->getTagName();
    if (auto* d = xml->getChildByName ("Description"))
        info.description = d->getAllSubText().substring (0, kMaxDescriptionLength);
    return info;
}

bool LibraryFileOps::writeInfo (const juce::File& file, const juce::String& author, const juce::String& description,
                                const DocumentWriter& write)
{
    if (file.getFullPathName().isEmpty() || fs::isInFactoryFolder (file))
        return false;

    const auto xml = PresetFile::read (file);
    if (xml == nullptr)
        return false;

    xml->setAttribute ("author", author);
    while (auto* d = xml->getChildByName ("Description"))
        xml->removeChildElement (d, true);
    if (description.isNotEmpty())
        xml->createNewChildElement ("Description")->addTextElement (description.substring (0, kMaxDescriptionLength));

    return write (*xml, file);
}

bool LibraryFileOps::createFolder (const juce::File& userRoot, const juce::String& name, const juce::String& parentPath)
{
    if (! fs::isPlainName (name))
        return false;
    const auto dir = resolve (userRoot, joinPath (parentPath, name));
    if (dir == juce::File() || dir == userRoot || dir.exists() || dir.isSymbolicLink())
        return false;
    return dir.createDirectory().wasOk();
}

bool LibraryFileOps::trashFolder (const juce::File& userRoot, const juce::String& folderPath)
{
    if (folderPath.isEmpty() || isFactoryPath (folderPath))
        return false;
    const auto dir = resolve (userRoot, folderPath);
    if (dir == juce::File() || dir == userRoot || ! dir.isDirectory())
        return false;
    return RecycleBin::moveToTrash (dir);
}

bool LibraryFileOps::moveFolder (const juce::File& userRoot, const juce::String& oldPath, const juce::String& newPath,
                                 juce::File& from, juce::File& to)
{
    if (oldPath.isEmpty() || isFactoryPath (oldPath) || newPath.isEmpty())
        return false;

    const auto oldDir = resolve (userRoot, oldPath);
    const auto newDir = resolve (userRoot, newPath);
    if (oldDir == juce::File() || newDir == juce::File() || oldDir == userRoot || newDir == userRoot)
        return false;
    if (! oldDir.isDirectory() || newDir.exists() || newDir.isSymbolicLink() || newDir.isAChildOf (oldDir))
        return false;

    const auto parent = newDir.getParentDirectory();
    if (! parent.isDirectory() || nameTakenIgnoringCase (parent, newDir.getFileName()))
        return false;
    if (! oldDir.moveFileTo (newDir))
        return false;

    from = oldDir;
    to = newDir;
    return true;
}

bool LibraryFileOps::renameFile (const juce::File& folder, const juce::String& oldName, const juce::String& newName,
                                 juce::File& from, juce::File& to)
{
    if (! fs::isPlainName (oldName) || ! fs::isPlainName (newName) || folder.getFullPathName().isEmpty())
        return false;

    const auto oldFile = child (folder, oldName + ".xml");
    const auto newFile = child (folder, newName + ".xml");
    if (oldFile.isSymbolicLink() || ! oldFile.existsAsFile() || fs::isInFactoryFolder (oldFile))
        return false;
    if (newFile.exists() || newFile.isSymbolicLink() || nameTakenIgnoringCase (folder, newFile.getFileName()))
        return false;
    if (! oldFile.moveFileTo (newFile))
        return false;

    from = oldFile;
    to = newFile;
    return true;
}
