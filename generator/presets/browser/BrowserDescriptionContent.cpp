#include "generator/presets/browser/BrowserDescriptionContent.h"

#include "foundation/themes/KovoColourIds.h"
#include "generator/presets/browser/BrowserDrawing.h"

#include <cmath>

int BrowserDescriptionContent::textHeight (int width) const
{
    return (int) std::ceil (browserWrappedLayout (text, font, juce::Colours::white, (float) width).getHeight());
}

void BrowserDescriptionContent::paint (juce::Graphics& g)
{
    const auto layout = browserWrappedLayout (text, font, findColour (KovoColourIds::textHeaderColourId), (float) getWidth());
    layout.draw (g, juce::Rectangle<float> (0.0f, 0.0f, (float) getWidth(), layout.getHeight()));
}
