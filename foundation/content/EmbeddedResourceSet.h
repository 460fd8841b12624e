#pragma once

#include <juce_core/juce_core.h>

// One group of files compiled into the module, looked up by symbol name. The groups' tables are
// generated from the resource folders at build time.
struct EmbeddedResourceSet
{
    using Lookup = const char* (*) (const char* symbolName, int& sizeInBytes);

    int count = 0;
    const char* const* symbolNames = nullptr;       // in the order of originalFilenames
    const char* const* originalFilenames = nullptr; // UTF-8, ascending byte order
    Lookup lookup = nullptr;
};

// The symbol name of a source file name: spaces and dots become '_', every other character that
// is not an ASCII letter, digit or '_' is dropped, and a leading digit gets a '_' in front.
juce::String makeResourceSymbolName (const juce::String& fileName);

// The hash that selects a resource inside a group's lookup.
constexpr juce::uint32 embeddedResourceHash (const char* symbolName)
{
    juce::uint32 h = 0;

    if (symbolName != nullptr)
        for (; *symbolName != 0; ++symbolName)
            h = h * 31u + (juce::uint32) (juce::int32) (signed char) *symbolName;

    return h;
}

// The groups. Each lookup returns null and sets the size to 0 for a null, empty or unknown name;
// the bytes live as long as the process.
const char* getNamedPresetResource (const char* symbolName, int& sizeInBytes);
const char* getNamedMappingResource (const char* symbolName, int& sizeInBytes);
const char* getNamedThemeResource (const char* symbolName, int& sizeInBytes);

const EmbeddedResourceSet& getFactoryPresetResources();
const EmbeddedResourceSet& getFactoryKitMappingResources();
const EmbeddedResourceSet& getThemeResources();
