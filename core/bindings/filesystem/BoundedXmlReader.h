#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace core::bindings::filesystem
{
// The one place the products parse XML from outside. A document larger than the cap of its kind
// (see DocumentLimits) or nested deeper than DocumentLimits::maxDepth is refused before parsing and
// reads as null, exactly as a malformed one does.
class BoundedXmlReader
{
public:
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text, size_t maxBytes);

    // Null as well when the file is missing or a folder; a file over the cap is not even loaded.
    static std::unique_ptr<juce::XmlElement> read (const juce::File& file, size_t maxBytes);

    // A host's saved state in the framework's binary wrapping of XML (a tag, the text's length,
    // the text), as the plug-in framework writes it.
    static std::unique_ptr<juce::XmlElement> parsePluginState (const void* data, int sizeInBytes, size_t maxBytes);

    // True when the text is within the size cap and the depth bound.
    static bool isWithinLimits (const juce::String& text, size_t maxBytes);
};
} // namespace core::bindings::filesystem
