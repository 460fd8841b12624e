#include "foundation/widgets/PatternLED.h"
#include "foundation/themes/KovoColourIds.h"
#include "foundation/animation/WidgetClock.h"
#include <algorithm>

PatternLED::~PatternLED()
{
    stopTimer();
    onClick = nullptr;
}

void PatternLED::flash (double bpm)
{
    envelope.start (bpm, TessarinKovo::WidgetClock::now());
    if (! isTimerRunning())
        startTimer (LedFlashEnvelope::tickMs);
    repaint();
}

void PatternLED::timerCallback()
{
    if (! envelope.advanceFading (TessarinKovo::WidgetClock::now()))
        stopTimer();
    repaint();
}

void PatternLED::mouseDown (const juce::MouseEvent&)
{
    flash (0.0);
    if (onClick)
        onClick();
}

void PatternLED::paint (juce::Graphics& g)
{
    const float d = std::max ((float) getHeight() * 0.4f, 12.0f);
    const float r = (d - 4.0f) / 2.0f;
    const juce::Point<float> centre ((float) getWidth() / 2.0f, (float) getHeight() / 2.0f);
    if (envelope.level > 0.0f)
    {
        g.setColour (colour.withAlpha ((juce::uint8) juce::roundToInt (255.0f * juce::jlimit (0.0f, 1.0f, envelope.level))));
        g.fillEllipse (juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (centre));
    }
    else
    {
        const float outline = std::max (r - 1.0f, 0.0f);
        g.setColour (findColour (KovoColourIds::fillColourId));
        g.drawEllipse (juce::Rectangle<float> (outline * 2.0f, outline * 2.0f).withCentre (centre), 2.0f);
    }
}
