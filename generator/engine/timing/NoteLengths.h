#pragma once

#include <juce_core/juce_core.h>

// Note length codes 0..35: base = code mod 12 ("128N" .. "16B"), mode = code div 12
// (straight, triplet "T", dotted "D").
constexpr int kNoteLengthCodeCount = 36;
constexpr int kDefaultNoteLengthCode = 3; // "16N"
constexpr int kHarmonicLengthCount = 11;
constexpr int kHarmonicLockCount = 34;

// "128N" .. "16B" for 0..11, an empty text otherwise.
const char* noteLengthBaseName (int base);
// "64N" .. "16B" for 0..10, an empty text otherwise.
const char* harmonicLengthName (int index);
// Base name plus "T"/"D" for code div 12 = 1/2; codes 36..47 read as plain base names; negative: empty.
juce::String noteLengthName (int code);
// Length in beats; a negative code is 1/32 beat, codes above 35 act as 35.
double noteLengthBeats (int code);
// Lock choice names: 0 "PULSE", 1..33 the harmonic length names straight, "T", then "D".
juce::String harmonicLockName (int index);

juce::StringArray noteLengthNames();
juce::StringArray harmonicLockNames();
