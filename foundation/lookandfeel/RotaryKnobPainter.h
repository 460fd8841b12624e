#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

// Geometry and drawing shared by the two knob look-and-feels.
struct RotaryKnobPainter
{
    enum class ArcStyle
    {
        fromCentre,
        fromStart
    };

    struct Geometry
    {
        float cx = 0.0f, cy = 0.0f, radius = 0.0f;
        float proportion = 0.0f;
    };

    static Geometry geometryFor (int x, int y, int width, int height, float sliderPos, const juce::Slider& slider);
    static juce::Point<float> pointAt (const Geometry& geometry, float angle, float distance);

    static void draw (juce::Graphics& g, const juce::LookAndFeel& lookAndFeel, int x, int y, int width, int height,
                      float sliderPos, float startAngle, float endAngle, juce::Slider& slider, ArcStyle style,
                      float bodyAlpha, bool forceAlpha);
};
