#pragma once

#include "generator/presets/CorePresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

class PresetTarget;

// The generator's preset manager: turns the generator's sound into a preset document and back,
// mixes presets at random and remembers the last preset of the standalone program. Works with any
// processor; the generator's own settings (grids, chaos type, master slider, harmonic outputs,
// tempo) are written and read only through the target the generator hands it.
class PresetManager : public core::bindings::presets::PresetManager
{
public:
    struct PassThroughParam
    {
        juce::String id;
        juce::String value;
    };

    PresetManager (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& tree, PresetTarget* target = nullptr);
    PresetManager (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& tree, Folders folders,
                   const EmbeddedResourceSet* factorySet, PresetTarget* target = nullptr);
    ~PresetManager() override;

    std::unique_ptr<juce::XmlElement> createPresetXml() override;
    // False for no document, off the message thread, for a document that holds no preset entry,
    // or for one with a value no preset can hold (not finite, far out of range); nothing changes then.
    bool applyPresetXml (const juce::XmlElement* preset) override;
    void applyRandomMix (std::vector<std::unique_ptr<juce::XmlElement>>& presets, juce::Random& random) override;
    void rememberLastPreset() override;

    // The "value" of the first "PARAM" child with exactly this id; void when there is none.
    static juce::var findPresetParamValue (const juce::XmlElement& preset, const juce::String& id);

    juce::AudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    // Entries of the last loaded preset meant for another build; written back at the end of every preset.
    std::vector<PassThroughParam> passThroughParams;

    // The tutorial step of the last loaded preset; -1 when it carried none.
    int tutorialTab = -1;
    float tutorialX = 0.5f, tutorialY = 0.2f, tutorialW = 0.3f, tutorialH = 0.4f, tutorialTipY = 0.3f;
    juce::String tutorialTipSide { "left" };

private:
    PresetTarget* const target;
};
