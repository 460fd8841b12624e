#include "generator/presets/browser/BrowserLoadArpToggle.h"

#include "foundation/KovoColourIds.h"

void BrowserLoadArpToggle::paint (juce::Graphics& g)
{
    paintCheck (g, findColour (KovoColourIds::accentColourId));
}
