#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

// Screenshots of the display (ImageMagick's import) for the window tests, and the pixel checks
// they make. A capture given a name is kept under the artefact folder.
juce::Image captureScreen (juce::Rectangle<int> area, const juce::String& keepAs = {});

// Captures until `shows` accepts one or the time is up, and returns the last capture (kept under
// the name when given). What a window paints arrives a little after the input that changed it,
// so a check on a screenshot waits for it; the caller checks the returned image once more.
juce::Image captureWhen (juce::Rectangle<int> area, const std::function<bool (const juce::Image&)>& shows,
                         const juce::String& keepAs = {}, int timeoutMs = 10000);

// Saves an image under the artefact folder.
void keepImage (const juce::Image& image, const juce::String& name);

// Each of red, green and blue within the tolerance.
bool isNear (juce::Colour actual, juce::Colour expected, int tolerance = 3);

// Pixels of the area (clipped to the image) near the colour.
int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 30);

// Pixels of the area whose colour differs between two images by more than the tolerance.
int countChanged (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area, int tolerance = 24);

// Mean difference of two images over an area, 0..255, from every second pixel of every second row.
double meanDifference (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area);
