#pragma once

#include <juce_core/juce_core.h>

// One selectable theme: a built-in ("Dark", "Light", no file) or a theme file.
struct ThemeEntry
{
    juce::String name;
    juce::File file;
    bool isBuiltIn = false;
    bool isFactory = false;
};
