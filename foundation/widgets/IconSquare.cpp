#include "foundation/widgets/IconSquare.h"

IconSquare IconSquare::forSize (int width, int height)
{
    IconSquare s;
    const float w = (float) juce::jmax (width - 4, 0);
    const float h = (float) juce::jmax (height - 4, 0);
    s.d = juce::jmin (w, h);
    s.x0 = (w - s.d) / 2.0f + 2.0f;
    s.y0 = (h - s.d) / 2.0f + 2.0f;
    const float p = 0.22f * s.d;
    s.u = (s.d - 2.0f * p) / 24.0f;
    s.ox = s.x0 + p;
    s.oy = s.y0 + p;
    return s;
}

juce::Rectangle<float> IconSquare::outlineBox() const
{
    const float side = juce::jmax (d - 2.5f, 0.0f);
    return { x0 + 1.25f, y0 + 1.25f, side, side };
}

void IconSquare::paintBody (juce::Graphics& g, juce::Colour fill, juce::Colour outline) const
{
    const auto box = outlineBox();
    const float corner = 0.2f * d;
    g.setColour (fill);
    g.fillRoundedRectangle (box, corner);
    g.setColour (outline);
    g.drawRoundedRectangle (box, corner, 2.5f);
}

juce::PathStrokeType IconSquare::stroke() const
{
    return juce::PathStrokeType (2.0f * u, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}
