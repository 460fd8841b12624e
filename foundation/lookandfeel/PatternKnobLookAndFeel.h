#pragma once
#include "foundation/lookandfeel/KovoLookAndFeel.h"

// Arc from the start of the range to the value.
class PatternKnobLookAndFeel : public KovoLookAndFeel
{
public:
    PatternKnobLookAndFeel() = default;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
};
