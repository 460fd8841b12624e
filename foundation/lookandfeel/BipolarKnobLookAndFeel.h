#pragma once
#include "foundation/lookandfeel/KovoLookAndFeel.h"

// Arc from the middle of the range towards the value; "dimBody" fades ring and body.
class BipolarKnobLookAndFeel : public KovoLookAndFeel
{
public:
    BipolarKnobLookAndFeel() = default;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
};
