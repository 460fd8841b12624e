#include "generator/tabs/cells/ShapeCellDisplay.h"

ShapeCellDisplay::ShapeCellDisplay()
{
    prepareHiddenSlider (valueSlider);
    valueSlider.setRange (0.0, 51.0, 1.0);
    setAccessibleSlider (&valueSlider);
}

ShapeCellDisplay::~ShapeCellDisplay() = default;

juce::String ShapeCellDisplay::getText() const
{
    const int v = (int) valueSlider.getValue();
    const int index = v - (int) valueSlider.getMinimum();
    if (index >= 0 && index < (int) valueLabels.size() && valueLabels[(size_t) index].isNotEmpty())
        return valueLabels[(size_t) index];
    return juce::String (v);
}

void ShapeCellDisplay::paint (juce::Graphics& g)
{
    drawValueText (g, getText());
    if (highlighted)
        drawBracket (g, textColour, false);
}
