#include "core/bindings/filesystem/DataRoot.h"

#include "core/bindings/filesystem/SafeFileWriter.h"

namespace core::bindings::filesystem
{
namespace
{
const char* const rootBelowDocuments = "Tessarin Audio/Tessarin Kovo";
const char* const migrationMarkerName = ".legacy_windows_root_copied";

bool isExcludedLegacyConfigFile (const juce::String& relativePath)
{
    // A copied stamp would make the factory install think it already ran, and the update
    // address must only ever come from the user's own data folder.
    if (relativePath.containsAnyOf ("/\\"))
        return false;

    return relativePath.startsWith (".factory_") || relativePath == "update-check-url.txt";
}

void copyMissingFiles (const juce::File& source, const juce::File& destination, bool isConfig)
{
    if (! source.isDirectory())
        return;

    for (const auto& file : source.findChildFiles (juce::File::findFiles, true, "*",
                                                   juce::File::FollowSymlinks::no))
    {
        if (file.isSymbolicLink())
            continue;

        const auto relative = file.getRelativePathFrom (source);

        if (isConfig && isExcludedLegacyConfigFile (relative))
            continue;

        const auto target = destination.getChildFile (relative);

        if (target.exists())
            continue;

        const auto parent = target.getParentDirectory();

        if (! parent.isDirectory() && parent.createDirectory().failed())
            continue;

        // A copy cut short by a full disk would pass for the file itself and never be copied again.
        juce::MemoryBlock content;
        if (file.loadFileAsData (content))
            SafeFileWriter::replaceWithData (target, content);
    }
}

void createIfMissing (const juce::File& folder)
{
    if (! folder.exists())
        folder.createDirectory();
}
} // namespace

DataRoot& sharedDataRoot()
{
    static DataRoot root;
    return root;
}

juce::File legacyDataLocation()
{
    return juce::File ("/");
}

juce::File dataRootBelow (const juce::File& documents, const juce::File& home)
{
    auto base = documents.getFullPathName().isNotEmpty() ? documents : home;

    if (base.getFullPathName().isEmpty())
        base = legacyDataLocation();

    return base.getChildFile (rootBelowDocuments);
}

juce::File getDataRootFolder (DataRoot& root)
{
    if (! root.resolved)
    {
        root.path = dataRootBelow (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
                                   juce::File::getSpecialLocation (juce::File::userHomeDirectory));
        root.resolved = true;
    }

    return root.path;
}

juce::File getDataRootFolder() { return getDataRootFolder (sharedDataRoot()); }

juce::File getFactoryPresetsFolder (DataRoot& root)
{
    return getDataRootFolder (root).getChildFile ("Presets").getChildFile ("Factory");
}

juce::File getUserPresetsFolder (DataRoot& root)
{
    return getDataRootFolder (root).getChildFile ("Presets").getChildFile ("User");
}

juce::File getFactoryKitMappingsFolder (DataRoot& root)
{
    return getDataRootFolder (root).getChildFile ("Kit Mappings").getChildFile ("Factory");
}

juce::File getUserKitMappingsFolder (DataRoot& root)
{
    return getDataRootFolder (root).getChildFile ("Kit Mappings").getChildFile ("User");
}

juce::File getFactoryPresetsFolder() { return getFactoryPresetsFolder (sharedDataRoot()); }
juce::File getUserPresetsFolder() { return getUserPresetsFolder (sharedDataRoot()); }
juce::File getFactoryKitMappingsFolder() { return getFactoryKitMappingsFolder (sharedDataRoot()); }
juce::File getUserKitMappingsFolder() { return getUserKitMappingsFolder (sharedDataRoot()); }

bool isInFactoryFolder (DataRoot& root, const juce::File& file)
{
    const juce::File factoryFolders[] = {
        getFactoryPresetsFolder (root),
        getFactoryKitMappingsFolder (root),
        getDataRootFolder (root).getChildFile ("Themes").getChildFile ("Factory"),
    };

    for (const auto& folder : factoryFolders)
        if (file == folder || file.isAChildOf (folder))
            return true;

    return false;
}

bool isInFactoryFolder (const juce::File& file) { return isInFactoryFolder (sharedDataRoot(), file); }

void ensureFolderExists (const juce::File& folder)
{
    if (folder.getFullPathName().isEmpty() || ! folder.exists())
        folder.createDirectory();
}

void prepareDataFolders (DataRoot& root, const juce::File& legacyRoot)
{
    const auto rootFolder = getDataRootFolder (root);
    createIfMissing (rootFolder);

    const auto marker = rootFolder.getChildFile ("Config").getChildFile (migrationMarkerName);

    if (! marker.exists())
    {
        if (legacyRoot.getFullPathName().isNotEmpty()
            && legacyRoot.getChildFile ("Config").getChildFile (".factory_presets_version").existsAsFile())
        {
            const auto userKitMappings = getUserKitMappingsFolder (root);

            // Kit mappings come from both older folder names; the first copy wins on a clash.
            copyMissingFiles (legacyRoot.getChildFile ("Presets/User"), getUserPresetsFolder (root), false);
            copyMissingFiles (legacyRoot.getChildFile ("KIT Mappings/User"), userKitMappings, false);
            copyMissingFiles (legacyRoot.getChildFile ("MIDI Mappings/User"), userKitMappings, false);
            copyMissingFiles (legacyRoot.getChildFile ("Themes/User"), rootFolder.getChildFile ("Themes/User"), false);
            copyMissingFiles (legacyRoot.getChildFile ("Config"), rootFolder.getChildFile ("Config"), true);
        }

        // Written whatever happened, so the older location is looked at only once.
        marker.create();
    }

    const auto oldMappings = rootFolder.getChildFile ("MIDI Mappings");
    const auto newMappings = rootFolder.getChildFile ("Kit Mappings");

    if (oldMappings.isDirectory() && ! newMappings.exists())
        oldMappings.moveFileTo (newMappings);

    createIfMissing (rootFolder.getChildFile ("Presets"));
    createIfMissing (getFactoryPresetsFolder (root));
    createIfMissing (getUserPresetsFolder (root));
    createIfMissing (newMappings);
    createIfMissing (getFactoryKitMappingsFolder (root));
    createIfMissing (getUserKitMappingsFolder (root));
    ensureFolderExists (rootFolder.getChildFile ("Config"));
}

void prepareDataFolders (DataRoot& root) { prepareDataFolders (root, legacyDataLocation()); }

void prepareDataFolders() { prepareDataFolders (sharedDataRoot()); }
} // namespace core::bindings::filesystem
