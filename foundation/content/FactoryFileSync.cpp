#include "foundation/content/FactoryFileSync.h"

#include "core/bindings/filesystem/SafeFileWriter.h"

#include <algorithm>
#include <set>

namespace
{
// Creates each folder level below base; a symbolic link standing in for a level is removed first
// so nothing is ever written through it.
juce::File makeRealFolder (const juce::File& base, const juce::StringArray& pieces)
{
    auto folder = base;

    for (const auto& piece : pieces)
    {
        folder = folder.getChildFile (piece);

        if (folder.isSymbolicLink())
            folder.deleteFile();

        if (! folder.exists())
            folder.createDirectory();
    }

    return folder;
}

bool writeBytes (const juce::File& file, const juce::String& text)
{
    return core::bindings::filesystem::SafeFileWriter::replaceWithData (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

void removeStaleFiles (const juce::File& targetFolder, const std::set<juce::String>& installedPaths)
{
    for (const auto& file : targetFolder.findChildFiles (juce::File::findFiles, true, "*.xml",
                                                         juce::File::FollowSymlinks::no))
        if (installedPaths.count (file.getFullPathName().toLowerCase()) == 0)
            file.deleteFile();
}

void removeFoldersWithoutXml (const juce::File& targetFolder)
{
    auto folders = targetFolder.findChildFiles (juce::File::findDirectories, true, "*",
                                                juce::File::FollowSymlinks::no);

    // Nested folders first, so a parent is judged after its children are gone.
    std::sort (folders.begin(), folders.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFullPathName().length() > b.getFullPathName().length(); });

    for (const auto& folder : folders)
    {
        // What a link points at is not looked into, so nothing below it counts.
        if (folder.isSymbolicLink())
        {
            folder.deleteFile();
            continue;
        }

        if (! folder.isDirectory())
            continue;

        if (folder.findChildFiles (juce::File::findFiles, true, "*.xml", juce::File::FollowSymlinks::no).isEmpty())
            folder.deleteRecursively (false);
    }
}
} // namespace

juce::StringArray splitFactoryResourcePath (const juce::String& resourceFileName)
{
    juce::StringArray pieces;
    int start = 0;

    for (;;)
    {
        const auto found = resourceFileName.indexOf (start, "__");

        if (found < 0)
            break;

        pieces.add (resourceFileName.substring (start, found));
        start = found + 2;
    }

    pieces.add (resourceFileName.substring (start));
    return pieces;
}

bool syncFactoryFiles (const EmbeddedResourceSet& resources, const juce::File& targetFolder,
                       const juce::File& versionFile, const juce::File& manifestFile)
{
    if (versionFile.existsAsFile() && versionFile.loadFileAsString().trim() == factoryContentVersion)
        return false;

    if (! targetFolder.isDirectory())
        targetFolder.createDirectory();

    bool allWritten = true;
    juce::StringArray relativePaths;
    std::set<juce::String> installedPaths;

    for (int i = 0; i < resources.count; ++i)
    {
        const auto fileName = juce::String::fromUTF8 (resources.originalFilenames[i]);

        if (! fileName.endsWithIgnoreCase (".xml"))
            continue;

        auto pieces = splitFactoryResourcePath (fileName);
        const auto leafName = pieces[pieces.size() - 1];
        pieces.remove (pieces.size() - 1);

        juce::StringArray folderPieces;

        for (const auto& piece : pieces)
            if (piece.trim().isNotEmpty())
                folderPieces.add (piece);

        const auto folder = makeRealFolder (targetFolder, folderPieces);
        const auto target = folder.getChildFile (leafName);

        relativePaths.add (folderPieces.isEmpty() ? leafName : folderPieces.joinIntoString ("/") + "/" + leafName);
        installedPaths.insert (target.getFullPathName().toLowerCase());

        int size = 0;
        const char* data = resources.lookup != nullptr ? resources.lookup (resources.symbolNames[i], size) : nullptr;

        // After the first failed write the rest is left alone; the stamp stays old so the next
        // start repeats the whole installation.
        if (allWritten && data != nullptr && size > 0)
            allWritten = core::bindings::filesystem::SafeFileWriter::replaceWithData (target, data, (size_t) size);
    }

    removeStaleFiles (targetFolder, installedPaths);
    removeFoldersWithoutXml (targetFolder);

    const auto manifestParent = manifestFile.getParentDirectory();

    if (! manifestParent.isDirectory())
        manifestParent.createDirectory();

    const bool manifestOk = writeBytes (manifestFile, relativePaths.joinIntoString ("\r\n")) && allWritten;

    if (! manifestOk)
        return false;

    const auto versionParent = versionFile.getParentDirectory();

    if (! versionParent.isDirectory())
        versionParent.createDirectory();

    return writeBytes (versionFile, factoryContentVersion);
}
