#pragma once

#include <juce_core/juce_core.h>

namespace core::bindings::presets
{
// What the library hands out about one of its entries.
struct PresetInfo
{
    juce::String name;
    juce::String category;
    bool isFactory = false;
};
} // namespace core::bindings::presets
