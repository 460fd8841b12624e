#include "generator/presets/browser/BrowserLoadArpToggle.h"

#include "foundation/themes/KovoColourIds.h"

void BrowserLoadArpToggle::paint (juce::Graphics& g)
{
    paintCheck (g, findColour (KovoColourIds::accentColourId));
}
