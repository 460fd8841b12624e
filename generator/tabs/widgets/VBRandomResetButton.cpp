#include "generator/tabs/widgets/VBRandomResetButton.h"

#include "foundation/themes/KovoColourIds.h"
#include "foundation/widgets/IconSquare.h"

VBRandomResetButton::VBRandomResetButton()
{
    setInterceptsMouseClicks (true, false);
}

VBRandomResetButton::~VBRandomResetButton()
{
    stopTimer();
    onClick = nullptr;
}

void VBRandomResetButton::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
    startTimer (flashMs);
    if (onClick)
        onClick();
}

void VBRandomResetButton::timerCallback()
{
    pressed = false;
    stopTimer();
    repaint();
}

void VBRandomResetButton::paint (juce::Graphics& g)
{
    const auto s = IconSquare::forSize (getWidth(), getHeight());
    const float corner = 0.2f * s.d;
    const auto fill = findColour (KovoColourIds::fillColourId);
    g.setColour (fill);
    g.fillRoundedRectangle (s.x0, s.y0, s.d, s.d, corner);
    g.setColour (pressed ? findColour (KovoColourIds::accentColourId) : fill);
    g.drawRoundedRectangle (s.outlineBox(), corner, 2.5f);

    const float u = s.u;
    const float ix = s.ox;
    const float iy = s.oy;
    g.setColour (findColour (KovoColourIds::textHeaderColourId));

    if (randomMode)
    {
        g.drawRoundedRectangle (ix + 2.0f * u, iy + 2.0f * u, 20.0f * u, 20.0f * u, 2.5f * u, 2.0f * u);
        const float r = 1.2f * u;
        for (float px : { 8.0f, 16.0f })
            for (float py : { 6.0f, 12.0f, 18.0f })
                g.fillEllipse (ix + px * u - r, iy + py * u - r, 2.0f * r, 2.0f * r);
    }
    else
    {
        juce::Path line;
        line.startNewSubPath (ix + 5.0f * u, iy + 12.0f * u);
        line.lineTo (ix + 19.0f * u, iy + 12.0f * u);
        g.strokePath (line, juce::PathStrokeType (2.0f * u, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}
