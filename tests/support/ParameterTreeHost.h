#pragma once

#include "generator/processor/TessarinKovoParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Just enough of a processor to own the generator's parameter tree, for widgets that bind to it.
class ParameterTreeHost : public juce::AudioProcessor
{
public:
    ParameterTreeHost() = default;

    const juce::String getName() const override { return "host"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

// The host with the generator's full parameter tree.
struct GeneratorParameterTree
{
    ParameterTreeHost host;
    juce::AudioProcessorValueTreeState tree { host, nullptr, "TessarinKovo", TessarinKovoParameters::createLayout() };

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *tree.getParameter (id); }
    float value (const juce::String& id) { return tree.getRawParameterValue (id)->load(); }
    void set (const juce::String& id, float denormalised)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (denormalised));
    }
};
