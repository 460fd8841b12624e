#pragma once

#include <juce_graphics/juce_graphics.h>

// The square the editor's icon buttons draw in: the largest square inside the bounds inset by 2
// pixels, centred, with a 24-unit design grid of margin 0.22 d.
struct IconSquare
{
    float d = 0.0f;  // side
    float x0 = 0.0f, y0 = 0.0f;
    float u = 0.0f;  // one design unit
    float ox = 0.0f, oy = 0.0f; // origin of the design grid

    static IconSquare forSize (int width, int height);

    juce::Point<float> centre() const { return { x0 + d / 2.0f, y0 + d / 2.0f }; }
    // A design-grid point in component coordinates.
    juce::Point<float> at (float gx, float gy) const { return { ox + gx * u, oy + gy * u }; }
    juce::PathStrokeType stroke() const;

    // The square inset by half of the 2.5-pixel outline the buttons draw, so the outline stays inside.
    juce::Rectangle<float> outlineBox() const;
    // A button's body: outlineBox filled, then outlined, with corners of 0.2 d.
    void paintBody (juce::Graphics& g, juce::Colour fill, juce::Colour outline) const;
};
