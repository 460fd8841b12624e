#pragma once

#include <juce_core/juce_core.h>

#include <utility>

// Version texts compared by their first two numbers only ("2.1.9" equals "2.1.0").
namespace core::bindings::update
{
// The leading integers of the first two dot-separated parts of the trimmed text; 0 where missing.
std::pair<int, int> parseMajorMinor (const juce::String& text);

// "major.minor" ("2.0.0" gives "2.0").
juce::String formatMajorMinor (const juce::String& text);

// -1, 0 or 1 as a is older than, equal to or newer than b.
int compareVersions (const juce::String& a, const juce::String& b);
} // namespace core::bindings::update
