#include "generator/tabs/cells/OctaveCellDisplay.h"

OctaveCellDisplay::OctaveCellDisplay()
{
    prepareHiddenSlider (octavesSlider);
    octavesSlider.setRange (1.0, 8.0, 1.0);
    prepareHiddenSlider (transposeSlider);
    transposeSlider.setRange (-4.0, 4.0, 1.0);
    setAccessibleSlider (&octavesSlider);
}

OctaveCellDisplay::~OctaveCellDisplay() = default;

void OctaveCellDisplay::setPickHighlight (bool on, juce::Colour colour, bool overlayOnLeft)
{
    applyPickHighlight (on, colour, overlayOnLeft, highlightColour, openLeft);
}

juce::String OctaveCellDisplay::getText() const
{
    const int n = juce::jlimit (1, 8, (int) octavesSlider.getValue() + 1);
    const int t = juce::jlimit (-4, 4, (int) transposeSlider.getValue() - 4);
    if (t == 0 && n == 1)
        return "-";
    const juce::String transpose = t == 0 ? juce::String ("-") : (t > 0 ? "+" + juce::String (t) : juce::String (t));
    const juce::String octaves = n == 1 ? juce::String ("-") : juce::String (n);
    return transpose + "|" + octaves;
}

void OctaveCellDisplay::paint (juce::Graphics& g)
{
    g.setColour (getValueColour());
    g.setFont (font);
    g.drawFittedText (getText(), getLocalBounds(), juce::Justification::centred, 1);
    if (highlighted)
        drawBracket (g, highlightColour, openLeft);
}
