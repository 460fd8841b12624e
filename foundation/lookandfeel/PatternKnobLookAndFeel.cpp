#include "foundation/lookandfeel/PatternKnobLookAndFeel.h"
#include "foundation/lookandfeel/RotaryKnobPainter.h"

void PatternKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    RotaryKnobPainter::draw (g, *this, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, slider,
                             RotaryKnobPainter::ArcStyle::fromStart, 1.0f, false);
}
