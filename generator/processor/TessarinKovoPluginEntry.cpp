#include "generator/processor/TessarinKovoProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TessarinKovoProcessor();
}
