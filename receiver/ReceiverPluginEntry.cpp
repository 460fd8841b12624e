#include "receiver/ReceiverProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ReceiverProcessor();
}
