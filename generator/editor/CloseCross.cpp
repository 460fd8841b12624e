#include "generator/editor/CloseCross.h"

void drawCloseCross (juce::Graphics& g, juce::Rectangle<float> area)
{
    const float u = area.getHeight() * 0.65f / 24.0f;
    const juce::Point<float> o { area.getCentreX() - 12.0f * u, area.getCentreY() - 12.0f * u };
    juce::Path cross;
    cross.startNewSubPath (o.x + 18.0f * u, o.y + 6.0f * u);
    cross.lineTo (o.x + 6.0f * u, o.y + 18.0f * u);
    cross.startNewSubPath (o.x + 6.0f * u, o.y + 6.0f * u);
    cross.lineTo (o.x + 18.0f * u, o.y + 18.0f * u);
    g.strokePath (cross, juce::PathStrokeType (2.0f * u, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
