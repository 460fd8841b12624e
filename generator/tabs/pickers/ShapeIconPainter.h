#pragma once
#include <juce_graphics/juce_graphics.h>
#include <array>
#include <cstdint>

namespace TessarinKovo
{
// Draws a harmonic shape as a small picture: the chord as four stacked notes, an arpeggio as its
// 24-step contour, a 3-note walk as four low/middle/high steps. Shared by the shape picker and the
// HARMONIC tab's shape cells.
class ShapeIconPainter
{
public:
    using Contour = std::array<std::uint8_t, 24>;

    // False, drawing nothing, for STRUM (1), OFF (50), any index outside 0..49 and an empty area.
    static bool drawHarmonicShapeIcon (juce::Graphics& g, juce::Rectangle<float> area, int shape, juce::Colour colour);
    // Two opposed arrows (the strum); nothing for an empty area.
    static void drawUpDownArrowsIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

    // Levels 0..5 (5 at the top) of an arpeggio shape 2..31; null for any other index.
    static const Contour* contourLevels (int shape);
    // Levels 0..2 of a 3-note walk 32..49 read from its name (L, M, H); all 0 for any other index.
    static std::array<int, 4> walkLevels (int shape);

    // The box the contour and walk icons fill: 0.65 of the width, a third as tall, centred.
    static juce::Rectangle<float> contourBox (juce::Rectangle<float> area);
    // The largest 1.7 : 1 box inside the area, centred.
    static juce::Rectangle<float> chordBox (juce::Rectangle<float> area);
};

inline bool drawHarmonicShapeIcon (juce::Graphics& g, juce::Rectangle<float> area, int shape, juce::Colour colour)
{
    return ShapeIconPainter::drawHarmonicShapeIcon (g, area, shape, colour);
}

inline void drawUpDownArrowsIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    ShapeIconPainter::drawUpDownArrowsIcon (g, area, colour);
}
} // namespace TessarinKovo
