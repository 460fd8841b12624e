#pragma once

#include <juce_core/juce_core.h>

namespace core::bindings::presets
{
// One preset file of the library.
struct PresetEntry
{
    juce::String name;     // file name without its extension
    juce::File file;
    bool isFactory = false; // found under the factory presets folder
    juce::String category; // empty directly in a root, else the sub-folder's name
};
} // namespace core::bindings::presets
