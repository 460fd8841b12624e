#include "generator/tabs/widgets/ActiveKitButton.h"

#include "foundation/themes/KovoColourIds.h"

ActiveKitButton::~ActiveKitButton()
{
    stopTimer();
    onHold = nullptr;
}

void ActiveKitButton::setSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;
    selected = shouldBeSelected;
    repaint();
}

void ActiveKitButton::setMirrorHighlight (bool on)
{
    if (mirrorHighlight == on)
        return;
    mirrorHighlight = on;
    repaint();
}

void ActiveKitButton::mouseDown (const juce::MouseEvent& e)
{
    juce::Component::SafePointer<ActiveKitButton> alive (this);
    KitSquareButton::mouseDown (e);
    if (alive != nullptr && onHold)
        startTimer (holdMs);
}

void ActiveKitButton::mouseDrag (const juce::MouseEvent& e)
{
    if (! isTimerRunning())
        return;
    const auto p = e.getPosition();
    if (p.x < 0 || p.y < 0 || p.x >= getWidth() || p.y >= getHeight())
        stopTimer();
}

void ActiveKitButton::mouseUp (const juce::MouseEvent&)
{
    stopTimer();
}

void ActiveKitButton::timerCallback()
{
    stopTimer();
    if (onHold)
        onHold (kitNumber - 1);
}

void ActiveKitButton::paint (juce::Graphics& g)
{
    const auto accent = findColour (KovoColourIds::accentColourId);
    const auto square = paintSquare (g, selected && ! mirrorHighlight ? accent : findColour (KovoColourIds::fillColourId));
    drawSquareText (g, square, juce::String (kitNumber), selected ? accent : findColour (KovoColourIds::textHeaderColourId), false);
}
