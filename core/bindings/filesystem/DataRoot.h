#pragma once

#include <juce_core/juce_core.h>

// The per-user data folder of the generator (presets, kit mappings, themes, small state files)
// and the names of its sub-folders.
namespace core::bindings::filesystem
{
struct DataRoot
{
    juce::File path;       // empty until the first resolution
    bool resolved = false; // never reset, so the root stays put for the whole process
};

// The one process-wide root, created unresolved on first use.
DataRoot& sharedDataRoot();

// Resolves the root on the first call and returns the cached path afterwards; touches no disk.
juce::File getDataRootFolder (DataRoot& root);
juce::File getDataRootFolder();

// The root below a documents folder; an empty documents path falls back to the home folder so the
// root is never a relative path.
juce::File dataRootBelow (const juce::File& documents, const juce::File& home);

juce::File getFactoryPresetsFolder (DataRoot& root);
juce::File getUserPresetsFolder (DataRoot& root);
juce::File getFactoryKitMappingsFolder (DataRoot& root);
juce::File getUserKitMappingsFolder (DataRoot& root);
juce::File getFactoryPresetsFolder();
juce::File getUserPresetsFolder();
juce::File getFactoryKitMappingsFolder();
juce::File getUserKitMappingsFolder();

// True when the file is one of the folders the program installs into (Presets/Factory,
// Kit Mappings/Factory, Themes/Factory) or lies inside one; data layers refuse to write there.
bool isInFactoryFolder (DataRoot& root, const juce::File& file);
bool isInFactoryFolder (const juce::File& file);

// Builds the folder tree, copies user content once from an older data location below legacyRoot
// and renames an older "MIDI Mappings" folder. Reports nothing; a second call changes nothing.
void prepareDataFolders (DataRoot& root, const juce::File& legacyRoot);
void prepareDataFolders (DataRoot& root);
void prepareDataFolders();

// Creates the folder with its parents when missing; the outcome is not reported.
void ensureFolderExists (const juce::File& folder);

// The older data location of a platform: the filesystem root.
juce::File legacyDataLocation();
} // namespace core::bindings::filesystem
