#include "coordinator/ClickableLabel.h"

ClickableLabel::ClickableLabel()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

ClickableLabel::~ClickableLabel() = default;

void ClickableLabel::setText (const juce::String& newText)
{
    text = newText;
    repaint();
}

void ClickableLabel::setFont (const juce::Font& newFont)
{
    font = newFont;
    repaint();
}

void ClickableLabel::paint (juce::Graphics& g)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawText (text, getLocalBounds(), juce::Justification::centredLeft, false);
}

void ClickableLabel::mouseUp (const juce::MouseEvent& e)
{
    // A press dragged out of the label and released elsewhere is no click.
    const bool inside = e.x >= 0 && e.x < getWidth() && e.y >= 0 && e.y < getHeight();

    if (onClick && inside && ! e.mods.isRightButtonDown())
        onClick();
}
