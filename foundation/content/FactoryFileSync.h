#pragma once

#include "foundation/content/EmbeddedResourceSet.h"

// The product version written into each factory group's stamp.
inline constexpr const char* factoryContentVersion = "2.0.0";

// A resource file name cut at every "__" (folder levels of the installed tree), empty pieces kept.
juce::StringArray splitFactoryResourcePath (const juce::String& resourceFileName);

// Installs the ".xml" files of a group as ordinary files below targetFolder, unless versionFile
// already holds factoryContentVersion. Removes every other ".xml" file below the target and the
// folders left without one, then writes the manifest and the stamp. True only when it installed
// and every write succeeded. Symbolic links below the target are never followed: a link in place
// of a factory folder is replaced by a real folder, and links met in the clean-up are removed,
// never what they point at.
bool syncFactoryFiles (const EmbeddedResourceSet& resources, const juce::File& targetFolder,
                       const juce::File& versionFile, const juce::File& manifestFile);
