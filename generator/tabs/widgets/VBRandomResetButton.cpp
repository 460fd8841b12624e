#include "generator/tabs/widgets/VBRandomResetButton.h"

#include "foundation/themes/KovoColourIds.h"

#include <algorithm>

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
    const float aw = std::max ((float) getWidth() - 4.0f, 0.0f);
    const float ah = std::max ((float) getHeight() - 4.0f, 0.0f);
    const float side = std::min (aw, ah);
    const float x0 = (aw - side) / 2.0f + 2.0f;
    const float y0 = (ah - side) / 2.0f + 2.0f;
    const float corner = 0.2f * side;
    const float inner = std::max (side - 2.5f, 0.0f);

    const auto fill = findColour (KovoColourIds::fillColourId);
    g.setColour (fill);
    g.fillRoundedRectangle (x0, y0, side, side, corner);
    g.setColour (pressed ? findColour (KovoColourIds::accentColourId) : fill);
    g.drawRoundedRectangle (x0 + 1.25f, y0 + 1.25f, inner, inner, corner, 2.5f);

    const float m = 0.22f * side;
    const float u = (side - 2.0f * m) / 24.0f;
    const float ix = x0 + m;
    const float iy = y0 + m;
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
