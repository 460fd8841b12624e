#pragma once

#include <juce_core/juce_core.h>

// Keeps names typed by the user valid as file names on every platform the products ship on.
// A typed name goes through sanitizeFileName, is trimmed, loses trailing dots and spaces, and is
// refused when empty or reserved.
namespace core::bindings::filesystem
{
// Drops < > : " / \ | ? * and every control character below code point 32; nothing else changes.
juce::String sanitizeFileName (const juce::String& name);

// True for CON, PRN, AUX, NUL, COM1..COM9 and LPT1..LPT9 (any case), judged on the part before
// the first dot with surrounding white space trimmed.
bool isReservedDeviceName (const juce::String& name);
bool isReservedFileName (const juce::String& name);

// A name from outside (saved state, favourites, browser actions) that may become one path element:
// not empty, no separators, no NUL, not "." or "..".
bool isPlainName (const juce::String& name);
// A folder path relative to a library root: "/"-separated plain names; empty is the root.
bool isPlainFolderPath (const juce::String& path);
} // namespace core::bindings::filesystem
