#pragma once

#include <juce_core/juce_core.h>

namespace core::bindings::filesystem
{
// The one way the products replace a file on disk. The new content goes to a hidden temporary file
// in the target's folder; every byte is checked as written, the file is synced and closed, and only
// then renamed over the target. On any failure (full disk, size limit, no permission, missing
// folder) the temporary file is removed, the target is left exactly as it was and false is returned.
// The target's folder must exist.
class SafeFileWriter
{
public:
    static bool replaceWithData (const juce::File& target, const void* data, size_t numBytes);
    static bool replaceWithData (const juce::File& target, const juce::MemoryBlock& data);

    // UTF-8 without a byte-order mark; with lineEndings set, every line break becomes it.
    static bool replaceWithText (const juce::File& target, const juce::String& text, const char* lineEndings = nullptr);

    static bool replaceWithXml (const juce::File& target, const juce::XmlElement& document,
                                const juce::XmlElement::TextFormat& format = {});
};
} // namespace core::bindings::filesystem
