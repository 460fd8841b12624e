#pragma once

#include <juce_core/juce_core.h>

// Which outside addresses the generator uses at all.
namespace core::bindings::update
{
// A page handed to the desktop's opener: https with a plain host, and free of quotes, white
// space, control characters, backticks and "$", so no shell or argument trick can ride on it.
bool isOpenableWebPage (const juce::String& url);

// A manifest endpoint: https with a plain host, or http to 127.0.0.1 exactly (tests); same
// character rule as above.
bool isAllowedManifestEndpoint (const juce::String& url);
} // namespace core::bindings::update
