#include "core/bindings/filesystem/BoundedXmlReader.h"

#include "core/bindings/filesystem/DocumentDepth.h"
#include "core/bindings/filesystem/DocumentLimits.h"

namespace core::bindings::filesystem
{
namespace
{
// The tag the plug-in framework writes before the text of a saved XML state.
constexpr juce::uint32 pluginStateTag = 0x21324356;
} // namespace

bool BoundedXmlReader::isWithinLimits (const juce::String& text, size_t maxBytes)
{
    return text.getNumBytesAsUTF8() <= maxBytes && DocumentDepth::xmlWithin (text, DocumentLimits::maxDepth);
}

std::unique_ptr<juce::XmlElement> BoundedXmlReader::parse (const juce::String& text, size_t maxBytes)
{
    if (! isWithinLimits (text, maxBytes))
        return nullptr;
    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> BoundedXmlReader::read (const juce::File& file, size_t maxBytes)
{
    if (! file.existsAsFile() || file.getSize() > (juce::int64) maxBytes)
        return nullptr;
    return parse (file.loadFileAsString(), maxBytes);
}

std::unique_ptr<juce::XmlElement> BoundedXmlReader::parsePluginState (const void* data, int sizeInBytes, size_t maxBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != pluginStateTag)
        return nullptr;

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    if (length <= 0)
        return nullptr;

    const auto textBytes = (size_t) std::min (sizeInBytes - 8, length);
    if (textBytes > maxBytes)
        return nullptr;
    return parse (juce::String::fromUTF8 (static_cast<const char*> (data) + 8, (int) textBytes), maxBytes);
}
} // namespace core::bindings::filesystem
