#include "generator/tabs/cells/LengthCellDisplay.h"

#include "generator/engine/timing/NoteLengths.h"

LengthCellDisplay::LengthCellDisplay()
{
    prepareHiddenSlider (valueSlider);
    valueSlider.setRange (0.0, 35.0, 1.0);
    setAccessibleSlider (&valueSlider);
}

LengthCellDisplay::~LengthCellDisplay() = default;

void LengthCellDisplay::setPickHighlight (bool on, juce::Colour colour, bool overlayOnLeft)
{
    applyPickHighlight (on, colour, overlayOnLeft, highlightColour, openLeft);
}

juce::String LengthCellDisplay::getText() const
{
    return noteLengthName (juce::jlimit (0, kNoteLengthCodeCount - 1, (int) valueSlider.getValue()));
}

void LengthCellDisplay::paint (juce::Graphics& g)
{
    drawValueText (g, getText());
    if (highlighted)
        drawBracket (g, highlightColour, openLeft);
}
