#include "core/bindings/filesystem/BoundedJsonReader.h"

#include "core/bindings/filesystem/DocumentDepth.h"
#include "core/bindings/filesystem/DocumentLimits.h"

namespace core::bindings::filesystem
{
juce::Result BoundedJsonReader::parse (const juce::String& text, size_t maxBytes, juce::var& result)
{
    result = juce::var();
    if (text.getNumBytesAsUTF8() > maxBytes)
        return juce::Result::fail ("document too large");
    if (! DocumentDepth::jsonWithin (text, DocumentLimits::maxDepth))
        return juce::Result::fail ("document nested too deep");
    return juce::JSON::parse (text, result);
}

juce::Result BoundedJsonReader::read (const juce::File& file, size_t maxBytes, juce::var& result)
{
    result = juce::var();
    if (! file.existsAsFile())
        return juce::Result::fail ("no such file");
    if (file.getSize() > (juce::int64) maxBytes)
        return juce::Result::fail ("document too large");
    return parse (file.loadFileAsString(), maxBytes, result);
}
} // namespace core::bindings::filesystem
