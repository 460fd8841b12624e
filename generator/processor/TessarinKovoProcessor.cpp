#include "generator/processor/TessarinKovoProcessor.h"

TessarinKovoProcessor::TessarinKovoProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

TessarinKovoProcessor::~TessarinKovoProcessor() = default;

void TessarinKovoProcessor::prepareToPlay (double, int) {}

void TessarinKovoProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    buffer.clear();
}

juce::AudioProcessorEditor* TessarinKovoProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

void TessarinKovoProcessor::getStateInformation (juce::MemoryBlock&) {}
void TessarinKovoProcessor::setStateInformation (const void*, int) {}

bool TessarinKovoProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet().isDisabled()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}
