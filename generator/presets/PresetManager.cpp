#include "generator/presets/PresetManager.h"

PresetManager::PresetManager (TessarinKovoProcessor& owner, juce::AudioProcessorValueTreeState& tree)
    : core::bindings::presets::PresetManager (tree), processor (owner)
{
}
