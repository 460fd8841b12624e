#include "generator/tabs/cells/ShapeCellDisplay.h"

#include "generator/engine/harmonic/HarmonicShape.h"
#include "generator/tabs/pickers/ShapeIconPainter.h"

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
    const int v = (int) valueSlider.getValue();
    const auto area = getLocalBounds().toFloat();
    if (v == HarmonicShape::strum)
        TessarinKovo::drawUpDownArrowsIcon (g, area, getValueColour());
    else if (! TessarinKovo::drawHarmonicShapeIcon (g, area, v, getValueColour()))
        drawValueText (g, getText());
    if (highlighted)
        drawBracket (g, textColour, false);
}
