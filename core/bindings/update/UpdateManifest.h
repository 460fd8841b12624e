#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace core::bindings::update
{
// What the maker's manifest says about the newest version.
struct UpdateManifest
{
    juce::String version;
    juce::String url;
    bool enabled = false;
    bool critical = false;
    juce::String min_version;
};

// A JSON object with a non-empty "version"; missing keys give empty texts and false.
std::optional<UpdateManifest> parseManifest (const juce::String& text);
std::optional<UpdateManifest> manifestFromJson (const juce::var& object);
} // namespace core::bindings::update
