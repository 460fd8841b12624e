#pragma once

#include <juce_core/juce_core.h>

#include <utility>
#include <vector>

// Which parameter ids a preset stores and under which ids: files keep older, shorter ids for many
// parameters, and leave out everything that belongs to a drum kit rather than to a sound.

// Parameter id -> id in files; an id without entry is stored unchanged.
juce::String toPresetKey (const juce::String& parameterId);
// Id in files -> parameter id (the reverse table, built once on first use); unchanged when unknown.
juce::String fromPresetKey (const juce::String& fileId);

// Settings of a drum kit, kept by kit mappings and never by presets.
bool isKitScopedKey (const juce::String& id);

// What presets, the random mix and the preset strip leave alone: kit-1 notes and kit settings.
bool isKitOrNoteKey (const juce::String& id);

// Parameters the writer stores and whose changes mark a preset modified.
bool isStoredPresetParameter (const juce::String& parameterId);

// Ids applied only while "load_arp_enabled" is on; every other id belongs to the sequence half.
bool isHarmonicGroupKey (const juce::String& id);

// The fixed rename pairs, in table order.
const std::vector<std::pair<juce::String, juce::String>>& parameterKeyRenames();
