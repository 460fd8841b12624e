#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class TessarinKovoProcessor;

// The generator's saved state: writes the processor's non-parameter values beside the parameter tree
// and reads them back, migrating the keys of older releases on the way in.
class KovoPluginState
{
public:
    static void write (TessarinKovoProcessor& processor, juce::MemoryBlock& dest);
    static void read (TessarinKovoProcessor& processor, const void* data, int sizeInBytes);

    // The grid reader: the attribute clamped 0..5, else the first "PARAM" child of that id, else fallback.
    static int readLegacyParamValue (const juce::ValueTree& state, const juce::String& key, int fallback);

    // Text conversions of state attributes (attributes carry no types).
    static int toInt (const juce::var& v);
    static bool toBool (const juce::var& v);

    // A name from outside that may become a file name: no separators, no NUL, not "." or "..".
    static bool isPlainName (const juce::String& name);
    // A category: "/"-separated plain names (empty is allowed).
    static bool isPlainCategory (const juce::String& category);
};
