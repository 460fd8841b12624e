#pragma once

#include <juce_core/juce_core.h>

namespace core::bindings::update
{
// What the editor shows: whether a newer version is offered, as "major.minor", and its page.
struct UpdateCheckResult
{
    bool updateAvailable = false;
    juce::String version;
    juce::String url;
    bool critical = false;
};
} // namespace core::bindings::update
