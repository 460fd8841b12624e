#pragma once

#include <juce_graphics/juce_graphics.h>

// The cross of a 24 x 24 design grid: grid point (gx, gy) lands at (x + gx * unit, y + gy * unit),
// stroked with the given stroke in the context's current colour.
void drawCrossIcon (juce::Graphics& g, float x, float y, float unit, const juce::PathStrokeType& stroke);

// The close cross of the editor's pages: two strokes of a 24-unit design, scaled to 0.65 of the
// area's height and centred in it, in the graphics' current colour.
void drawCloseCross (juce::Graphics& g, juce::Rectangle<float> area);
