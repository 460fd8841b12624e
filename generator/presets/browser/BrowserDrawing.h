#pragma once

#include <juce_graphics/juce_graphics.h>

// The stroke of the browser's icons at a grid unit: curved joints, rounded ends.
juce::PathStrokeType browserIconStroke (float unit);

// Text word-wrapped at a width, left-aligned from the top, in one font and colour.
juce::TextLayout browserWrappedLayout (const juce::String& text, const juce::Font& font, juce::Colour colour, float width);
