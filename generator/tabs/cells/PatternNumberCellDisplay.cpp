#include "generator/tabs/cells/PatternNumberCellDisplay.h"

namespace TessarinKovo
{
std::unique_ptr<PatternNumberCellDisplay> PatternNumberCellDisplay::make()
{
    return std::unique_ptr<PatternNumberCellDisplay> (new PatternNumberCellDisplay());
}

PatternNumberCellDisplay::PatternNumberCellDisplay()
{
    prepareHiddenSlider (valueSlider);
    setAccessibleSlider (&valueSlider);
}

PatternNumberCellDisplay::~PatternNumberCellDisplay() = default;

void PatternNumberCellDisplay::setPickHighlight (bool on)
{
    if (on == highlighted)
        return;
    highlighted = on;
    repaint();
}

juce::String PatternNumberCellDisplay::getText() const
{
    const juce::String number ((int) valueSlider.getValue());
    return suffix.isEmpty() ? number : number + "|" + suffix;
}

void PatternNumberCellDisplay::paint (juce::Graphics& g)
{
    drawValueText (g, getText());
    if (highlighted)
        drawBracket (g, textColour, false);
}
} // namespace TessarinKovo
