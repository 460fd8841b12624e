#pragma once

#include "foundation/widgets/CloseCross.h"

#include <juce_graphics/juce_graphics.h>

// The browser's button icons, each on a 24 x 24 design grid: grid point (gx, gy) lands at
// (x + gx * unit, y + gy * unit). Lines use the given stroke and the context's current colour.
// The cross, drawCrossIcon, is the close cross's, one floor down.
void drawSaveIcon (juce::Graphics& g, float x, float y, float unit, const juce::PathStrokeType& stroke);
void drawOpenIcon (juce::Graphics& g, float x, float y, float unit, const juce::PathStrokeType& stroke);
void drawRenameIcon (juce::Graphics& g, float x, float y, float unit, const juce::PathStrokeType& stroke);
void drawNewFolderIcon (juce::Graphics& g, float x, float y, float unit, const juce::PathStrokeType& stroke);
void drawDeleteIcon (juce::Graphics& g, float x, float y, float unit, const juce::PathStrokeType& stroke);
void drawRandomizeIcon (juce::Graphics& g, float x, float y, float unit, const juce::PathStrokeType& stroke);
void drawStarOutlineIcon (juce::Graphics& g, float x, float y, float unit, const juce::PathStrokeType& stroke);
void drawStarFilledIcon (juce::Graphics& g, float x, float y, float unit, const juce::PathStrokeType& stroke);

// The closed ten-point star of the favourite icons and of the list's favourite marks.
juce::Path makeStarPath (float x, float y, float unit);
