#include "generator/editor/TransportButton.h"

#include "foundation/themes/KovoColourIds.h"
#include "foundation/widgets/IconSquare.h"

TransportButton::TransportButton()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

TransportButton::~TransportButton()
{
    stopTimer();
}

void TransportButton::setPlaying (bool shouldShowPlaying)
{
    if (shouldShowPlaying == playing)
        return;
    playing = shouldShowPlaying;
    repaint();
}

void TransportButton::paint (juce::Graphics& g)
{
    const auto s = IconSquare::forSize (getWidth(), getHeight());
    const auto c = s.centre();
    const float r = 0.49f * s.d;
    g.setColour (findColour (playing ? KovoColourIds::accentColourId : KovoColourIds::textHeaderColourId));

    if (playing)
    {
        const float side = 0.8f * r;
        g.fillRect (c.x - side / 2.0f, c.y - side / 2.0f, side, side);
        return;
    }
    juce::Path triangle;
    const float left = c.x - 0.433f * r + 0.1f * r;
    triangle.addTriangle (left, c.y - 0.5f * r, left, c.y + 0.5f * r, c.x + 0.433f * r + 0.1f * r, c.y);
    g.fillPath (triangle);
}

void TransportButton::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick (! playing);
}

void TransportButton::timerCallback()
{
    if (isPlaying)
        setPlaying (isPlaying());
}
