#include "core/bindings/filesystem/FileNameRules.h"

namespace core::bindings::filesystem
{
juce::String sanitizeFileName (const juce::String& name)
{
    juce::String result;
    result.preallocateBytes (name.getNumBytesAsUTF8());

    for (auto p = name.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (c < 32 || juce::String ("<>:\"/\\|?*").containsChar (c))
            continue;

        result += juce::String::charToString (c);
    }

    return result;
}

bool isReservedDeviceName (const juce::String& name)
{
    const auto stem = name.upToFirstOccurrenceOf (".", false, false).trim().toUpperCase();

    for (const char* fixed : { "CON", "PRN", "AUX", "NUL" })
        if (stem == fixed)
            return true;

    if (stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT")))
        return stem[3] >= '1' && stem[3] <= '9';

    return false;
}

bool isReservedFileName (const juce::String& name) { return isReservedDeviceName (name); }

bool isPlainName (const juce::String& name)
{
    if (name.isEmpty() || name == "." || name == "..")
        return false;
    return ! name.containsAnyOf ("/\\") && ! name.containsChar (0);
}

bool isPlainFolderPath (const juce::String& path)
{
    if (path.isEmpty())
        return true;
    if (path.containsChar ('\\'))
        return false;
    for (const auto& part : juce::StringArray::fromTokens (path, "/", {}))
        if (! isPlainName (part))
            return false;
    return true;
}
} // namespace core::bindings::filesystem
