#pragma once

#include "generator/presets/CorePresetManager.h"

class TessarinKovoProcessor;

// The generator's preset manager (interim): keeps its processor beside the library base.
class PresetManager : public core::bindings::presets::PresetManager
{
public:
    PresetManager (TessarinKovoProcessor& owner, juce::AudioProcessorValueTreeState& tree);

    TessarinKovoProcessor& processor;
};
