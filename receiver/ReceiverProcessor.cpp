#include "receiver/ReceiverProcessor.h"

ReceiverProcessor::ReceiverProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

ReceiverProcessor::~ReceiverProcessor() = default;

void ReceiverProcessor::prepareToPlay (double, int) {}

void ReceiverProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    buffer.clear();
}

juce::AudioProcessorEditor* ReceiverProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

void ReceiverProcessor::getStateInformation (juce::MemoryBlock&) {}
void ReceiverProcessor::setStateInformation (const void*, int) {}

bool ReceiverProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet().isDisabled()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}
