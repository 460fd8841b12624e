#include "generator/presets/browser/BrowserKeepOpenToggle.h"

#include "foundation/themes/KovoColourIds.h"

void BrowserKeepOpenToggle::paint (juce::Graphics& g)
{
    paintCheck (g, findColour (KovoColourIds::textInactiveColourId));
}
