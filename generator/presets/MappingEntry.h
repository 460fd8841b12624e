#pragma once

#include <juce_core/juce_core.h>

// One kit-mapping file of the library.
struct MappingEntry
{
    juce::String name;     // file name without extension
    juce::File file;
    juce::String category; // folder below its root, up to two levels joined by "/"; empty at the root
};
