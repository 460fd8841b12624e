#include "generator/presets/browser/BrowserLoadSequenceToggle.h"

#include "foundation/themes/KovoColourIds.h"

void BrowserLoadSequenceToggle::paint (juce::Graphics& g)
{
    paintCheck (g, findColour (KovoColourIds::accentColourId));
}
