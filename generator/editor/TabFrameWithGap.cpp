#include "generator/editor/TabFrameWithGap.h"

void drawTabFrameWithGap (juce::Graphics& g, float r, float t, juce::Colour colour, float left, float right, float top,
                          float sideBottom, float lineStart, float lineEnd)
{
    g.setColour (colour);
    const float base = sideBottom + r;

    if (lineStart + t / 2.0f < left - r)
        g.drawLine (lineStart, base, left - r, base, t);
    if (right + r < lineEnd)
        g.drawLine (right + r, base, lineEnd, base, t);

    juce::Path tab;
    tab.startNewSubPath (left - r, base);
    tab.quadraticTo (left, base, left, sideBottom);
    tab.lineTo (left, top + r);
    tab.quadraticTo (left, top, left + r, top);
    tab.lineTo (right - r, top);
    tab.quadraticTo (right, top, right, top + r);
    tab.lineTo (right, sideBottom);
    tab.quadraticTo (right, base, right + r, base);
    g.strokePath (tab, juce::PathStrokeType (t));
}
