#include "generator/editor/CloseCross.h"

#include "generator/presets/BrowserIcons.h"

void drawCloseCross (juce::Graphics& g, juce::Rectangle<float> area)
{
    const float u = area.getHeight() * 0.65f / 24.0f;
    drawCrossIcon (g, area.getCentreX() - 12.0f * u, area.getCentreY() - 12.0f * u, u,
                   juce::PathStrokeType (2.0f * u, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
