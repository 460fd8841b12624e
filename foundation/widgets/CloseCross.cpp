#include "foundation/widgets/CloseCross.h"

void drawCrossIcon (juce::Graphics& g, float x, float y, float unit, const juce::PathStrokeType& stroke)
{
    juce::Path p;
    p.startNewSubPath (x + 18.0f * unit, y + 6.0f * unit);
    p.lineTo (x + 6.0f * unit, y + 18.0f * unit);
    p.startNewSubPath (x + 6.0f * unit, y + 6.0f * unit);
    p.lineTo (x + 18.0f * unit, y + 18.0f * unit);
    g.strokePath (p, stroke);
}

void drawCloseCross (juce::Graphics& g, juce::Rectangle<float> area)
{
    const float u = area.getHeight() * 0.65f / 24.0f;
    drawCrossIcon (g, area.getCentreX() - 12.0f * u, area.getCentreY() - 12.0f * u, u,
                   juce::PathStrokeType (2.0f * u, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
