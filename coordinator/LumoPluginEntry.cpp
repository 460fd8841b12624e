#include "coordinator/LumoProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new LumoProcessor();
}
