#pragma once

// A fresh home and documents folder for this process, so nothing it writes touches a user's data
// or another process's. Set before the framework reads any of these locations.
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <unistd.h>

// The new home folder (under /tmp, named after the prefix), or an empty file when none could be made.
inline juce::File makePrivateHome (const char* prefix)
{
    // mkdtemp, not a merely unused name: many processes start at the same moment.
    auto pattern = juce::String ("/tmp/") + prefix + "-XXXXXX";
    juce::HeapBlock<char> buffer (pattern.getNumBytesAsUTF8() + 1);
    pattern.copyToUTF8 (buffer, pattern.getNumBytesAsUTF8() + 1);
    if (::mkdtemp (buffer) == nullptr)
        return {};
    const juce::File home (juce::String::fromUTF8 (buffer));
    home.getChildFile ("Documents").createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_DOCUMENTS_DIR", home.getChildFile ("Documents").getFullPathName().toRawUTF8(), 1);
    ::setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    return home;
}
