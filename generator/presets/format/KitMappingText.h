#pragma once

#include <juce_core/juce_core.h>

// The value texts of kit-mapping files: note names, length names, element names and integers.
class KitMappingText
{
public:
    // "C-2" for 0 .. "G8" for 127; "C0" for anything outside 0..127.
    static juce::String midiNoteToName (int note);
    // -1 for empty text or no pitch-class prefix; otherwise the note clamped 0..127 ("C1" is 36).
    static int noteNameToMidi (const juce::String& text);

    // "bd_note" .. "hh_acc_note" become "kit1_" + key; any other key is returned unchanged.
    static juce::String toKitElementName (const juce::String& key);
    // kit<N>_<base>_note becomes <base>_note_kit<N>; any other key is returned unchanged.
    static juce::String toLegacyKitNoteName (const juce::String& key);

    // The decimal integer at the start of the text after white space and a sign; 0 when none.
    // Saturates instead of overflowing.
    static int leadingInteger (const juce::String& text);

    // The length code 0..35 whose name matches the trimmed text ignoring case; -1 when none does.
    static int lengthCodeForName (const juce::String& text);
};
