#include "foundation/lookandfeel/RotaryKnobPainter.h"
#include "foundation/themes/KovoColourIds.h"
#include <algorithm>
#include <cmath>

RotaryKnobPainter::Geometry RotaryKnobPainter::geometryFor (int x, int y, int width, int height, float sliderPos,
                                                            const juce::Slider& slider)
{
    const float w = (float) std::max (width - 8, 0);
    const float h = (float) std::max (height - 8, 0);
    Geometry geometry;
    geometry.radius = std::min (w, h) / 2.0f;
    geometry.cx = (float) x + 4.0f + w / 2.0f;
    geometry.cy = (float) y + 4.0f + h / 2.0f;
    const auto& mod = slider.getProperties()["modArcProportion"];
    // A level of 0 is stored as an arc just below 0; the knob never draws outside its range.
    geometry.proportion = juce::jlimit (0.0f, 1.0f, mod.isVoid() ? sliderPos : (float) (double) mod);
    return geometry;
}

juce::Point<float> RotaryKnobPainter::pointAt (const Geometry& geometry, float angle, float distance)
{
    return { geometry.cx + distance * std::sin (angle), geometry.cy - distance * std::cos (angle) };
}

void RotaryKnobPainter::draw (juce::Graphics& g, const juce::LookAndFeel& lookAndFeel, int x, int y, int width,
                              int height, float sliderPos, float startAngle, float endAngle, juce::Slider& slider,
                              ArcStyle style, float bodyAlpha, bool forceAlpha)
{
    const auto geometry = geometryFor (x, y, width, height, sliderPos, slider);
    const auto angle = [&] (float q) { return startAngle + q * (endAngle - startAngle); };
    // A knob too small for its ring keeps only the dot at its centre: no ring of negative size.
    const float ringRadius = std::max (geometry.radius - 1.0f, 0.0f);
    const float r2 = std::max (geometry.radius - 2.0f, 0.0f);
    const float p = geometry.proportion;
    const juce::Point<float> centre (geometry.cx, geometry.cy);

    // Not inherited from parents: only the slider's own colour counts.
    const auto fill = slider.isColourSpecified (juce::Slider::rotarySliderFillColourId)
                          ? slider.findColour (juce::Slider::rotarySliderFillColourId)
                          : lookAndFeel.findColour (juce::Slider::rotarySliderFillColourId);

    auto ring = lookAndFeel.findColour (KovoColourIds::backgroundColourId);
    auto body = lookAndFeel.findColour (KovoColourIds::fillColourId);
    if (forceAlpha)
    {
        ring = ring.withAlpha (bodyAlpha);
        body = body.withAlpha (bodyAlpha);
    }

    g.setColour (ring);
    g.drawEllipse (geometry.cx - ringRadius, geometry.cy - ringRadius, 2.0f * ringRadius, 2.0f * ringRadius, 2.0f);
    g.setColour (body);
    g.fillEllipse (geometry.cx - r2, geometry.cy - r2, 2.0f * r2, 2.0f * r2);

    const juce::PathStrokeType thin (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    g.setColour (fill);

    bool drawArc = false;
    float from = 0.0f, to = 0.0f;
    if (style == ArcStyle::fromCentre)
    {
        drawArc = std::abs (p - 0.5f) > 0.001f;
        from = angle (std::min (p, 0.5f));
        to = angle (std::max (p, 0.5f));
    }
    else
    {
        drawArc = p > 0.0f;
        from = startAngle;
        to = angle (p);
    }
    if (drawArc)
    {
        juce::Path arc;
        arc.addCentredArc (geometry.cx, geometry.cy, r2, r2, 0.0f, from, to, true);
        g.strokePath (arc, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    juce::Path pointer;
    pointer.addLineSegment ({ centre, pointAt (geometry, angle (p), r2) }, 1.5f);
    g.strokePath (pointer, thin);
    g.fillEllipse (geometry.cx - 0.75f, geometry.cy - 0.75f, 1.5f, 1.5f);

    for (const char* name : { "masterLimitProportion", "masterLimitProportion2" })
    {
        const auto& v = slider.getProperties()[name];
        if (v.isVoid())
            continue;
        const float a = angle ((float) (double) v);
        juce::Path tick;
        tick.addLineSegment ({ pointAt (geometry, a, r2), pointAt (geometry, a, 1.2f * r2) }, 1.5f);
        g.strokePath (tick, thin);
    }
}
