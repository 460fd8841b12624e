#include "generator/presets/browser/BrowserIcons.h"

#include <initializer_list>
#include <utility>

namespace
{
using Points = std::initializer_list<std::pair<float, float>>;

// An open polyline through grid points.
void addLine (juce::Path& p, float x, float y, float unit, Points points)
{
    bool first = true;
    for (const auto& [gx, gy] : points)
    {
        const auto px = x + gx * unit, py = y + gy * unit;
        if (first)
            p.startNewSubPath (px, py);
        else
            p.lineTo (px, py);
        first = false;
    }
}

void strokeIfAny (juce::Graphics& g, const juce::Path& p, const juce::PathStrokeType& stroke)
{
    if (! p.isEmpty())
        g.strokePath (p, stroke);
}
} // namespace

void drawSaveIcon (juce::Graphics& g, float x, float y, float unit, const juce::PathStrokeType& stroke)
{
    juce::Path p;
    addLine (p, x, y, unit, { { 12, 3 }, { 12, 17 } });
    addLine (p, x, y, unit, { { 7, 12 }, { 12, 17 }, { 17, 12 } });
    addLine (p, x, y, unit, { { 5, 21 }, { 19, 21 } });
    strokeIfAny (g, p, stroke);
}

void drawOpenIcon (juce::Graphics& g, float x, float y, float unit, const juce::PathStrokeType& stroke)
{
    juce::Path p;
    p.addRoundedRectangle (x + 3 * unit, y + 5 * unit, 18 * unit, 16 * unit, 2 * unit);
    addLine (p, x, y, unit, { { 21, 13 }, { 21, 19 } });
    addLine (p, x, y, unit, { { 21, 3 }, { 13, 3 } });
    addLine (p, x, y, unit, { { 21, 3 }, { 13, 11 } });
    strokeIfAny (g, p, stroke);
}

void drawRenameIcon (juce::Graphics& g, float x, float y, float unit, const juce::PathStrokeType& stroke)
{
    juce::Path p;
    addLine (p, x, y, unit, { { 12, 20 }, { 20.56f, 11.44f }, { 16.56f, 7.44f } });
    addLine (p, x, y, unit, { { 20.56f, 11.44f }, { 16.56f, 7.44f } });
    addLine (p, x, y, unit, { { 13.45f, 9.55f }, { 5, 18 }, { 5, 22 }, { 9, 22 } });
    strokeIfAny (g, p, stroke);
}

void drawNewFolderIcon (juce::Graphics& g, float x, float y, float unit, const juce::PathStrokeType& stroke)
{
    juce::Path p;
    addLine (p, x, y, unit, { { 12, 10 }, { 12, 16 } });
    addLine (p, x, y, unit, { { 9, 13 }, { 15, 13 } });
    addLine (p, x, y, unit, { { 20, 20 }, { 4, 20 }, { 4, 4 }, { 10, 4 }, { 12, 7 }, { 20, 7 } });
    p.closeSubPath();
    strokeIfAny (g, p, stroke);
}

void drawDeleteIcon (juce::Graphics& g, float x, float y, float unit, const juce::PathStrokeType& stroke)
{
    juce::Path p;
    addLine (p, x, y, unit, { { 3, 6 }, { 21, 6 } });
    addLine (p, x, y, unit, { { 19, 6 }, { 18, 20 }, { 6, 20 }, { 5, 6 } });
    addLine (p, x, y, unit, { { 8, 6 }, { 8, 4 }, { 16, 4 }, { 16, 6 } });
    strokeIfAny (g, p, stroke);
}

void drawRandomizeIcon (juce::Graphics& g, float x, float y, float unit, const juce::PathStrokeType& stroke)
{
    juce::Path die;
    die.addRoundedRectangle (x + 3 * unit, y + 3 * unit, 18 * unit, 18 * unit, 2 * unit);
    strokeIfAny (g, die, stroke);

    juce::Path dots;
    const auto r = 1.2f * unit;
    for (const auto& [gx, gy] : Points { { 8, 8 }, { 8, 12 }, { 8, 16 }, { 16, 8 }, { 16, 12 }, { 16, 16 } })
        dots.addEllipse (x + gx * unit - r, y + gy * unit - r, 2 * r, 2 * r);
    if (! dots.isEmpty())
        g.fillPath (dots);
}

juce::Path makeStarPath (float x, float y, float unit)
{
    juce::Path p;
    addLine (p, x, y, unit,
             { { 12, 2 }, { 15.09f, 8.26f }, { 22, 9.27f }, { 17, 14.14f }, { 18.18f, 21.02f }, { 12, 17.77f },
               { 5.82f, 21.02f }, { 7, 14.14f }, { 2, 9.27f }, { 8.91f, 8.26f } });
    p.closeSubPath();
    return p;
}

void drawStarOutlineIcon (juce::Graphics& g, float x, float y, float unit, const juce::PathStrokeType& stroke)
{
    strokeIfAny (g, makeStarPath (x, y, unit), stroke);
}

void drawStarFilledIcon (juce::Graphics& g, float x, float y, float unit, const juce::PathStrokeType& stroke)
{
    const auto star = makeStarPath (x, y, unit);
    g.fillPath (star);
    strokeIfAny (g, star, stroke);
}
