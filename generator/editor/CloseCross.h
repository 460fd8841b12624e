#pragma once

#include <juce_graphics/juce_graphics.h>

// The close cross of the editor's pages: two strokes of a 24-unit design, scaled to 0.65 of the
// area's height and centred in it, in the graphics' current colour.
void drawCloseCross (juce::Graphics& g, juce::Rectangle<float> area);
