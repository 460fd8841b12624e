#include "foundation/lookandfeel/BipolarKnobLookAndFeel.h"
#include "foundation/lookandfeel/RotaryKnobPainter.h"

void BipolarKnobLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const bool dim = (bool) slider.getProperties().getWithDefault ("dimBody", false);
    RotaryKnobPainter::draw (g, *this, x, y, width, height, sliderPos, rotaryStartAngle, rotaryEndAngle, slider,
                             RotaryKnobPainter::ArcStyle::fromCentre, dim ? 0.4f : 1.0f, true);
}
