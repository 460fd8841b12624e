#include "generator/tabs/pickers/ShapeIconPainter.h"
#include "generator/engine/harmonic/HarmonicShape.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <algorithm>

namespace TessarinKovo
{
namespace
{
constexpr int firstContourShape = 2;
constexpr int lastContourShape = 31;
constexpr int firstWalkShape = 32;
constexpr int lastWalkShape = 49;

constexpr ShapeIconPainter::Contour contours[lastContourShape - firstContourShape + 1] = {
    { 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5 }, // UP
    { 5, 4, 3, 2, 1, 0, 5, 4, 3, 2, 1, 0, 5, 4, 3, 2, 1, 0, 5, 4, 3, 2, 1, 0 }, // DOWN
    { 0, 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0, 0, 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0 }, // UP DOWN INC
    { 0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 1, 2, 3 }, // UP DOWN EXC
    { 5, 4, 3, 2, 1, 0, 0, 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0, 0, 1, 2, 3, 4, 5 }, // DOWN UP INC
    { 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 4, 3, 2 }, // DOWN UP EXC
    { 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5 }, // UP X2
    { 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0 }, // DOWN X2
    { 0, 5, 1, 4, 2, 3, 0, 5, 1, 4, 2, 3, 0, 5, 1, 4, 2, 3, 0, 5, 1, 4, 2, 3 }, // OUT IN
    { 3, 2, 4, 1, 5, 0, 3, 2, 4, 1, 5, 0, 3, 2, 4, 1, 5, 0, 3, 2, 4, 1, 5, 0 }, // IN OUT
    { 0, 5, 1, 4, 2, 3, 3, 2, 4, 1, 5, 0, 0, 5, 1, 4, 2, 3, 3, 2, 4, 1, 5, 0 }, // PENDULUM
    { 0, 2, 4, 1, 3, 5, 0, 2, 4, 1, 3, 5, 0, 2, 4, 1, 3, 5, 0, 2, 4, 1, 3, 5 }, // SKIP 1
    { 0, 3, 1, 4, 2, 5, 0, 3, 1, 4, 2, 5, 0, 3, 1, 4, 2, 5, 0, 3, 1, 4, 2, 5 }, // SKIP 2
    { 2, 3, 1, 4, 0, 2, 3, 1, 4, 0, 2, 3, 1, 4, 0, 2, 3, 1, 4, 0, 2, 3, 1, 4 }, // AS PLAYED
    { 5, 0, 0, 5, 2, 1, 1, 1, 5, 0, 5, 5, 4, 0, 4, 3, 0, 0, 0, 1, 1, 4, 4, 0 }, // RANDOM
    { 1, 3, 1, 4, 2, 0, 4, 5, 3, 5, 0, 5, 3, 5, 2, 5, 4, 3, 4, 1, 0, 1, 0, 4 }, // RAND NO REPEAT
    { 2, 1, 5, 0, 4, 3, 5, 4, 3, 0, 2, 1, 2, 1, 3, 5, 0, 4, 0, 1, 2, 4, 3, 5 }, // RAND OTHER
    { 5, 0, 1, 4, 3, 2, 5, 0, 1, 4, 3, 2, 5, 0, 1, 4, 3, 2, 5, 0, 1, 4, 3, 2 }, // RAND 1 TIME
    { 2, 3, 2, 1, 2, 1, 0, 1, 2, 3, 4, 3, 2, 3, 2, 1, 0, 1, 2, 1, 2, 3, 4, 5 }, // BROWNIAN
    { 0, 1, 2, 3, 4, 5, 0, 2, 1, 3, 4, 5, 0, 2, 1, 3, 5, 4, 0, 2, 1, 3, 4, 5 }, // FLOW
    { 0, 1, 2, 3, 4, 5, 1, 0, 2, 3, 4, 5, 2, 0, 1, 3, 4, 5, 0, 2, 1, 3, 4, 5 }, // SHUFFLE WALK
    { 0, 5, 1, 5, 2, 5, 3, 5, 4, 5, 0, 5, 1, 5, 2, 5, 3, 5, 4, 5, 0, 5, 1, 5 }, // PINKY UP
    { 4, 5, 3, 5, 2, 5, 1, 5, 0, 5, 4, 5, 3, 5, 2, 5, 1, 5, 0, 5, 4, 5, 3, 5 }, // PINKY DOWN
    { 0, 5, 1, 5, 2, 5, 3, 5, 4, 5, 4, 5, 3, 5, 2, 5, 1, 5, 0, 5, 0, 5, 1, 5 }, // PINKY UP DOWN
    { 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 1, 0, 2 }, // THUMB UP
    { 0, 5, 0, 4, 0, 3, 0, 2, 0, 1, 0, 5, 0, 4, 0, 3, 0, 2, 0, 1, 0, 5, 0, 4 }, // THUMB DOWN
    { 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 5, 0, 4, 0, 3, 0, 2, 0, 1, 0, 1, 0, 2 }, // THUMB UP DOWN
    { 0, 0, 5, 0, 1, 1, 5, 1, 2, 2, 5, 2, 3, 3, 5, 3, 4, 4, 5, 4, 5, 5, 5, 5 }, // DISCO
    { 1, 2, 4, 5, 0, 1, 2, 4, 5, 0, 1, 3, 5, 5, 0, 1, 3, 4, 5, 0, 0, 2, 4, 5 }, // SUBTLE CHAOS
    { 0, 0, 1, 1, 2, 2, 5, 5, 5, 4, 4, 4, 3, 3, 4, 4, 5, 5, 3, 3, 3, 2, 2, 2 }, // 3 AGAINST 2
};

const juce::Path& arrowsPath()
{
    static const juce::Path path = juce::Drawable::parseSVGPath ("M21 16L17 20L13 16 M17 20V4 M3 8L7 4L11 8 M7 4V20");
    return path;
}

void drawChord (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    const auto box = ShapeIconPainter::chordBox (area);
    const float scale = box.getWidth() / 680.0f;
    const auto toBox = [&] (float x, float y) { return juce::Point<float> (box.getX() + x * scale, box.getY() + y * scale); };

    g.setColour (colour);
    const juce::Point<float> heads[] = { { 220.0f, 300.0f }, { 310.0f, 260.0f }, { 400.0f, 220.0f }, { 490.0f, 180.0f } };
    for (const auto& head : heads)
    {
        const auto centre = toBox (head.x, head.y);
        juce::Path note;
        note.addEllipse (centre.x - 28.0f * scale, centre.y - 19.0f * scale, 56.0f * scale, 38.0f * scale);
        note.applyTransform (juce::AffineTransform::rotation (-0.2617994f, centre.x, centre.y));
        g.fillPath (note);
    }
    const float stem = std::max (1.0f, 0.045f * box.getHeight());
    for (const auto& head : heads)
        g.drawLine (juce::Line<float> (toBox (head.x + 25.0f, head.y), toBox (head.x + 25.0f, 100.0f)), stem);
    g.fillRect (juce::Rectangle<float> (toBox (239.0f, 98.0f), toBox (239.0f + 282.0f, 98.0f + 22.0f)));
}
} // namespace

const ShapeIconPainter::Contour* ShapeIconPainter::contourLevels (int shape)
{
    if (shape < firstContourShape || shape > lastContourShape)
        return nullptr;
    return &contours[shape - firstContourShape];
}

std::array<int, 4> ShapeIconPainter::walkLevels (int shape)
{
    std::array<int, 4> levels {};
    if (shape < firstWalkShape || shape > lastWalkShape)
        return levels;
    const char* name = HarmonicShape::get (shape).name;
    for (size_t k = 0; k < levels.size() && name[k] != 0; ++k)
        levels[k] = name[k] == 'H' ? 2 : name[k] == 'M' ? 1 : 0;
    return levels;
}

juce::Rectangle<float> ShapeIconPainter::contourBox (juce::Rectangle<float> area)
{
    float w = 0.65f * area.getWidth();
    float h = w / 3.0f;
    if (h > 0.5f * area.getHeight())
    {
        h = 0.5f * area.getHeight();
        w = 3.0f * h;
    }
    return juce::Rectangle<float> (w, h).withCentre (area.getCentre());
}

juce::Rectangle<float> ShapeIconPainter::chordBox (juce::Rectangle<float> area)
{
    const float w = std::min (area.getWidth(), area.getHeight() * 1.7f);
    return juce::Rectangle<float> (w, w / 1.7f).withCentre (area.getCentre());
}

bool ShapeIconPainter::drawHarmonicShapeIcon (juce::Graphics& g, juce::Rectangle<float> area, int shape, juce::Colour colour)
{
    if (shape < 0 || shape > lastWalkShape || shape == HarmonicShape::strum)
        return false;
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return false;

    if (shape == HarmonicShape::chord)
    {
        drawChord (g, area, colour);
        return true;
    }

    const auto box = contourBox (area);
    if (box.getWidth() <= 0.0f || box.getHeight() <= 0.0f)
        return false;
    g.setColour (colour);

    if (const auto* levels = contourLevels (shape))
    {
        juce::Path line;
        for (int i = 0; i < 24; ++i)
        {
            const juce::Point<float> p (box.getX() + ((float) i + 0.5f) * box.getWidth() / 24.0f,
                                        box.getY() + (5.0f - (float) (*levels)[(size_t) i] + 0.5f) * box.getHeight() / 6.0f);
            if (i == 0)
                line.startNewSubPath (p);
            else
                line.lineTo (p);
        }
        g.strokePath (line, juce::PathStrokeType (std::max (1.0f, 0.092f * box.getHeight()), juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
        return true;
    }

    const auto levels = walkLevels (shape);
    const float cw = box.getWidth() / 4.0f;
    const float rh = box.getHeight() / 3.0f;
    const float ix = std::max (0.5f, cw / 30.0f);
    const float iy = std::max (0.5f, rh / 12.0f);
    for (int k = 0; k < 4; ++k)
        g.fillRect (box.getX() + (float) k * cw + ix, box.getY() + (float) (2 - levels[(size_t) k]) * rh + iy, cw - 2.0f * ix,
                    rh - 2.0f * iy);
    return true;
}

void ShapeIconPainter::drawUpDownArrowsIcon (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;
    const auto target = area.withSizeKeepingCentre (area.getWidth() / 2.0f, area.getHeight() / 2.0f);
    auto path = arrowsPath();
    path.applyTransform (juce::RectanglePlacement (juce::RectanglePlacement::centred)
                             .getTransformToFit ({ 0.0f, 0.0f, 24.0f, 24.0f }, target));
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace TessarinKovo
