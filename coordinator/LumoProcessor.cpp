#include "coordinator/LumoProcessor.h"

LumoProcessor::LumoProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

LumoProcessor::~LumoProcessor() = default;

void LumoProcessor::prepareToPlay (double, int) {}

void LumoProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    buffer.clear();
}

juce::AudioProcessorEditor* LumoProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

void LumoProcessor::getStateInformation (juce::MemoryBlock&) {}
void LumoProcessor::setStateInformation (const void*, int) {}

bool LumoProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet().isDisabled()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}
