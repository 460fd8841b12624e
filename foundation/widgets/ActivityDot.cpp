#include "foundation/animation/WidgetClock.h"
#include "foundation/widgets/ActivityDot.h"
#include <algorithm>

ActivityDot::~ActivityDot()
{
    stopTimer();
}

void ActivityDot::flash (double bpm)
{
    flashColour = colour;
    solid = false;
    begin (bpm);
}

void ActivityDot::flashWithColour (juce::Colour colourToFlash, double bpm)
{
    flashColour = colourToFlash;
    solid = true;
    begin (bpm);
}

void ActivityDot::begin (double bpm)
{
    envelope.start (bpm, TessarinKovo::WidgetClock::now());
    if (! isTimerRunning())
        startTimer (LedFlashEnvelope::tickMs);
    repaint();
}

void ActivityDot::timerCallback()
{
    const double now = TessarinKovo::WidgetClock::now();
    const bool running = solid ? envelope.advanceSolid (now) : envelope.advanceFading (now);
    if (! running)
    {
        stopTimer();
        envelope.level = 0.0f;
    }
    repaint();
}

void ActivityDot::paint (juce::Graphics& g)
{
    if (envelope.level <= 0.0f)
        return;
    const float r = (float) std::min (getWidth(), getHeight()) / 2.0f;
    g.setColour (flashColour.withAlpha ((juce::uint8) juce::roundToInt (255.0f * juce::jlimit (0.0f, 1.0f, envelope.level))));
    g.fillEllipse (juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (getLocalBounds().toFloat().getCentre()));
}
