#include "generator/tabs/widgets/PadVelButton.h"

#include "foundation/themes/KovoColourIds.h"

void PadVelButton::setMode (int newMode)
{
    if (mode == newMode)
        return;
    mode = newMode;
    repaint();
}

void PadVelButton::setActive (bool shouldBeActive)
{
    if (active == shouldBeActive)
        return;
    active = shouldBeActive;
    repaint();
}

juce::String PadVelButton::modeText (int m)
{
    return m == 1 ? "T|D" : (m == 2 ? "C|O" : "FIX");
}

void PadVelButton::paint (juce::Graphics& g)
{
    const auto square = paintSquare (g, findColour (KovoColourIds::fillColourId));
    drawSquareText (g, square, modeText (mode),
                    findColour (active ? KovoColourIds::accentColourId : KovoColourIds::textHeaderColourId), true);
}
