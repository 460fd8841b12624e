#include "generator/tabs/cells/PatternChoiceCellDisplay.h"

namespace TessarinKovo
{
std::unique_ptr<PatternChoiceCellDisplay> PatternChoiceCellDisplay::make()
{
    return std::unique_ptr<PatternChoiceCellDisplay> (new PatternChoiceCellDisplay());
}

PatternChoiceCellDisplay::PatternChoiceCellDisplay()
{
    prepareHiddenSlider (valueSlider);
    setAccessibleSlider (&valueSlider);
}

PatternChoiceCellDisplay::~PatternChoiceCellDisplay() = default;

void PatternChoiceCellDisplay::setPickHighlight (bool on, bool overlayOnLeft)
{
    if (on && highlighted && openLeft == overlayOnLeft)
        return;
    if (! on && ! highlighted)
        return;
    highlighted = on;
    openLeft = on && overlayOnLeft;
    repaint();
}

void PatternChoiceCellDisplay::setChoiceParameter (juce::AudioParameterChoice* parameter)
{
    choiceParameter = parameter;
    repaint();
}

juce::String PatternChoiceCellDisplay::getText() const
{
    const int index = (int) valueSlider.getValue();
    if (overrideText.isNotEmpty() && index == overrideIndex)
        return overrideText;
    if (choiceParameter != nullptr && index >= 0 && index < choiceParameter->choices.size())
        return choiceParameter->choices[index];
    return juce::String (index);
}

void PatternChoiceCellDisplay::paint (juce::Graphics& g)
{
    drawValueText (g, getText());
    if (highlighted)
        drawBracket (g, textColour, openLeft);
}
} // namespace TessarinKovo
