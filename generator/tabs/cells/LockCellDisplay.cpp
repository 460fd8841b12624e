#include "generator/tabs/cells/LockCellDisplay.h"

#include "generator/engine/timing/NoteLengths.h"

#include <algorithm>

LockCellDisplay::LockCellDisplay()
{
    prepareHiddenSlider (valueSlider);
    valueSlider.setRange (0.0, 33.0, 1.0);
    setAccessibleSlider (&valueSlider);
}

LockCellDisplay::~LockCellDisplay() = default;

void LockCellDisplay::setPickHighlight (bool on, juce::Colour colour)
{
    applyPickHighlight (on, colour, false, highlightColour, alwaysRight);
}

bool LockCellDisplay::showsPulseCircle() const
{
    return ! offMode && (pulseMode || (int) valueSlider.getValue() <= 0);
}

juce::String LockCellDisplay::getText() const
{
    if (offMode)
        return "-";
    if (showsPulseCircle())
        return {};
    const int code = (int) valueSlider.getValue() - 1;
    const int modifier = code / kHarmonicLengthCount;
    const juce::String suffix = modifier == 1 ? "T" : (modifier == 2 ? "D" : "");
    return juce::String (harmonicLengthName (code % kHarmonicLengthCount)) + suffix;
}

void LockCellDisplay::paint (juce::Graphics& g)
{
    if (showsPulseCircle())
    {
        const float r = (std::max (0.4f * (float) getHeight(), 12.0f) - 4.0f) / 2.0f;
        const float d = 2.0f * (r - 1.0f);
        g.setColour (getValueColour());
        g.drawEllipse (juce::Rectangle<float> (d, d).withCentre (getLocalBounds().toFloat().getCentre()), 2.0f);
    }
    else
    {
        drawValueText (g, getText());
    }

    if (highlighted)
        drawBracket (g, highlightColour, false);
}
