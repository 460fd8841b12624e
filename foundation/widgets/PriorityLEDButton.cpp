#include "foundation/widgets/PriorityLEDButton.h"
#include "foundation/themes/KovoColourIds.h"
#include "foundation/animation/WidgetClock.h"
#include <algorithm>

PriorityLEDButton::~PriorityLEDButton()
{
    stopTimer();
    onClick = nullptr;
    onDoubleClick = nullptr;
}

void PriorityLEDButton::flash (double bpm)
{
    flashColour = colour;
    useCustomColour = false;
    LedFlashEnvelope envelope;
    envelope.start (bpm, TessarinKovo::WidgetClock::now());
    level = envelope.level;
    startTime = envelope.startTime;
    holdMs = envelope.holdMs;
    periodMs = envelope.periodMs;
    fadeMs = periodMs - holdMs;
    if (! isTimerRunning())
        startTimer (LedFlashEnvelope::tickMs);
    repaint();
}

void PriorityLEDButton::setSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;
    selected = shouldBeSelected;
    repaint();
}

void PriorityLEDButton::timerCallback()
{
    LedFlashEnvelope envelope { level, startTime, holdMs, periodMs };
    if (! envelope.advanceFading (TessarinKovo::WidgetClock::now()))
        stopTimer();
    level = envelope.level;
    repaint();
}

void PriorityLEDButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.getNumberOfClicks() == 2)
    {
        if (onDoubleClick)
            onDoubleClick();
    }
    else if (onClick)
    {
        onClick();
    }
}

void PriorityLEDButton::paint (juce::Graphics& g)
{
    const float w = (float) std::max (getWidth() - 4, 0);
    const float h = (float) std::max (getHeight() - 4, 0);
    const float s = std::min (w, h);
    const auto base = selected ? colour : findColour (KovoColourIds::fillColourId);
    const auto lit = (useCustomColour ? customColour : flashColour)
                         .withAlpha ((juce::uint8) juce::roundToInt (255.0f * juce::jlimit (0.0f, 1.0f, level)));

    if (square)
    {
        const float x = (w - s) / 2.0f + 2.0f;
        const float y = (h - s) / 2.0f + 2.0f;
        g.setColour (base);
        g.drawRect (juce::Rectangle<float> (x, y, s, s), 2.0f);
        if (level > 0.0f)
        {
            g.setColour (lit);
            g.drawRect (juce::Rectangle<float> (x, y, s, s), 2.0f);
            const float inner = std::max (s - 4.0f, 0.0f);
            g.fillRect (juce::Rectangle<float> (x + 2.0f, y + 2.0f, inner, inner));
        }
        return;
    }

    const float r = s / 2.0f;
    const juce::Point<float> centre (w / 2.0f + 2.0f, h / 2.0f + 2.0f);
    g.setColour (base);
    const float outline = std::max (r - 1.0f, 0.0f);
    g.drawEllipse (juce::Rectangle<float> (outline * 2.0f, outline * 2.0f).withCentre (centre), 2.0f);
    if (level > 0.0f)
    {
        const float fill = std::max (r - 2.0f, 0.0f);
        g.setColour (lit);
        g.fillEllipse (juce::Rectangle<float> (fill * 2.0f, fill * 2.0f).withCentre (centre));
    }
}
