#pragma once

#include <juce_graphics/juce_graphics.h>

// The outline of a tab rising from a base line: the base line lies r below sideBottom and is open
// between left - r and right + r, where the tab's sides join it with rounded corners of radius r.
// The base line runs from lineStart to lineEnd on both sides of the tab.
void drawTabFrameWithGap (juce::Graphics& g, float r, float thickness, juce::Colour colour, float left, float right,
                          float top, float sideBottom, float lineStart, float lineEnd);
