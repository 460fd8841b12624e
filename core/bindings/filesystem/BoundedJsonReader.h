#pragma once

#include <juce_core/juce_core.h>

namespace core::bindings::filesystem
{
// The one place the products parse JSON from outside. A document larger than the cap of its kind
// (see DocumentLimits) or nested deeper than DocumentLimits::maxDepth is refused before parsing
// with a failed result and a void value, exactly as a malformed one is.
class BoundedJsonReader
{
public:
    static juce::Result parse (const juce::String& text, size_t maxBytes, juce::var& result);

    // Fails as well when the file is missing or a folder; a file over the cap is not even loaded.
    static juce::Result read (const juce::File& file, size_t maxBytes, juce::var& result);
};
} // namespace core::bindings::filesystem
