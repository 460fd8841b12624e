#pragma once

#include <juce_graphics/juce_graphics.h>

// The bracket a cell shows while the value picker opened from it is up: its colour, and the side
// the picker lies on (the cell draws that side open). Cells without a side pass false.
struct PickHighlight
{
    bool on = false;
    juce::Colour colour;
    bool openLeft = false;

    // Stores the new values; true when the cell has to repaint: the highlight came or went, or it
    // stays on with another colour or side. Changes while it stays off are stored silently.
    bool set (bool newOn, juce::Colour newColour, bool newOpenLeft = false);
};
