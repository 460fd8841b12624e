#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

namespace TessarinKovo
{
// Rounding and colour lookup shared by the pickers and their cells.
struct PickerDrawing
{
    // Halves away from zero.
    static int rnd (double x);
    static juce::Rectangle<int> rnd (juce::Rectangle<float> r);
    // A scheme colour through the look-and-feel, or the Dark palette's before any scheme is applied.
    static juce::Colour schemeColour (const juce::Component& c, int colourId);
};
} // namespace TessarinKovo
