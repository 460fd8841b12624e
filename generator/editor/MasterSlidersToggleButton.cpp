#include "generator/editor/MasterSlidersToggleButton.h"

#include "foundation/themes/KovoColourIds.h"
#include "foundation/widgets/IconSquare.h"

MasterSlidersToggleButton::MasterSlidersToggleButton()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

MasterSlidersToggleButton::~MasterSlidersToggleButton()
{
    stopTimer();
}

void MasterSlidersToggleButton::paint (juce::Graphics& g)
{
    const auto s = IconSquare::forSize (getWidth(), getHeight());
    g.setColour (findColour (KovoColourIds::backgroundColourId));
    g.fillRoundedRectangle (s.x0, s.y0, s.d, s.d, 0.2f * s.d);

    g.setColour (findColour (flashing ? KovoColourIds::accentColourId : KovoColourIds::textHeaderColourId));
    const float u = s.u;
    if (! state)
    {
        juce::Path lines;
        for (float k : { 6.0f, 12.0f, 18.0f })
        {
            lines.startNewSubPath (s.at (8.0f, k));
            lines.lineTo (s.at (21.0f, k));
            const auto dot = s.at (3.0f, k);
            g.fillEllipse (dot.x - 1.2f * u, dot.y - 1.2f * u, 2.4f * u, 2.4f * u);
        }
        g.strokePath (lines, s.stroke());
        return;
    }
    juce::Path frame;
    const auto corner = s.at (3.0f, 3.0f);
    frame.addRoundedRectangle (corner.x, corner.y, 18.0f * u, 18.0f * u, 2.0f * u);
    g.strokePath (frame, s.stroke());
    const auto dot = s.at (12.0f, 12.0f);
    g.fillEllipse (dot.x - 1.5f * u, dot.y - 1.5f * u, 3.0f * u, 3.0f * u);
}

void MasterSlidersToggleButton::mouseDown (const juce::MouseEvent&)
{
    state = ! state;
    flashing = true;
    repaint();
    startTimer (flashMs);
    if (onToggle)
        onToggle (state);
}

void MasterSlidersToggleButton::timerCallback()
{
    flashing = false;
    stopTimer();
    repaint();
}
