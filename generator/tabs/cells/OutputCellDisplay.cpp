#include "generator/tabs/cells/OutputCellDisplay.h"

OutputCellDisplay::OutputCellDisplay()
{
    prepareHiddenSlider (valueSlider);
    valueSlider.setRange (0.0, 36.0, 1.0);
}

OutputCellDisplay::~OutputCellDisplay() = default;

void OutputCellDisplay::setTextColour (juce::Colour colour)
{
    textColour = colour;
    repaint();
}

void OutputCellDisplay::setDisplayText (const juce::String& text)
{
    if (text == displayText)
        return;
    displayText = text;
    repaint();
}

void OutputCellDisplay::setPickHighlight (bool on, juce::Colour colour, bool overlayOnLeft)
{
    applyPickHighlight (on, colour, overlayOnLeft, highlightColour, openLeft);
}

juce::String OutputCellDisplay::getText() const
{
    if (displayText.isNotEmpty())
        return displayText;
    const int i = juce::jlimit (0, juce::jmax (0, (int) valueSlider.getMaximum()), (int) valueSlider.getValue());
    if (i == 0)
        return "-";
    if (i < (int) valueLabels.size())
        return valueLabels[(size_t) i];
    return juce::String (i);
}

void OutputCellDisplay::paint (juce::Graphics& g)
{
    drawValueText (g, getText());
    if (highlighted)
        drawBracket (g, highlightColour, openLeft);
}

int OutputCellDisplay::getRouteMaximum() const
{
    return (int) valueSlider.getMaximum();
}

void OutputCellDisplay::setRouteRange (int maximum)
{
    valueSlider.setRange (0.0, (double) maximum, 1.0);
}

void OutputCellDisplay::setRouteValue (int value)
{
    valueSlider.setValue ((double) value, juce::dontSendNotification);
}

void OutputCellDisplay::setChoiceNames (const juce::StringArray& names)
{
    valueLabels.assign (names.begin(), names.end());
}

void OutputCellDisplay::setCellColour (juce::uint32 argb)
{
    setTextColour (juce::Colour (argb));
}

void OutputCellDisplay::repaintCell()
{
    repaint();
}
