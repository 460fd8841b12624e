#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The value texts of preset files and their readers. Every reader trims the text first and
// gives -1 for an empty or unrecognised one.

// Shape row name upper-cased with spaces as '-' ("THUMB-UP"); row 0 outside 0..50.
juce::String harmonicShapeKey (int index);

const juce::StringArray& linearGridNames();
const juce::StringArray& swingGridNames();
const juce::StringArray& linearPriorityNames();

// 0..50, by the shape key ignoring case.
int harmonicShapeIndexFromText (const juce::String& text);
// 0..35, by the note length name ignoring case.
int noteLengthIndexFromText (const juce::String& text);
// A name starting with '/' or 'x' exactly; any other text is a position in the older 18-entry
// list. -1 without a parameter.
int clockRatioIndexFromText (const juce::String& text, const juce::RangedAudioParameter* parameter);
// Digits only: an older index below 5; otherwise one of the names exactly.
int linearGridIndexFromText (const juce::String& text);
// Digits only: the index itself below 6; otherwise a name ignoring case.
int linearPriorityIndexFromText (const juce::String& text);
// The trimmed text among the swing grid names, exactly.
int swingGridIndexFromText (const juce::String& text);
