#include "generator/editor/ScrollableBPMDisplay.h"

#include "foundation/themes/KovoColourIds.h"

#include <cmath>

ScrollableBPMDisplay::ScrollableBPMDisplay()
{
    slider.setRange (minBpm, maxBpm, 1.0);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setValue (defaultBpm, juce::dontSendNotification);
    pendingBpm = slider.getValue();

    kinetic.onValue = [this] (double value) {
        slider.setValue (value, juce::sendNotificationSync);
        repaint();
    };
    slider.onValueChange = [this] {
        repaint();
        if (onBpmChanged)
            onBpmChanged ((int) slider.getValue());
    };

    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

ScrollableBPMDisplay::~ScrollableBPMDisplay()
{
    stopTimer();
    kinetic.stopTimer();
}

double ScrollableBPMDisplay::getDisplayedBpm() const
{
    return (dragging || wheelActive) ? pendingBpm : slider.getValue();
}

void ScrollableBPMDisplay::paint (juce::Graphics& g)
{
    const bool moving = dragging || wheelActive || kinetic.flinging;
    g.setColour (moving ? findColour (KovoColourIds::fillBrighterColourId) : textColour);
    g.setFont (font);
    const int inset = (int) leftInset;
    g.drawText (juce::String ((int) getDisplayedBpm()), inset, 0, juce::jmax (0, getWidth() - inset), getHeight(),
                justification, true);
}

void ScrollableBPMDisplay::stopFling()
{
    kinetic.stopTimer();
    kinetic.flinging = false;
    kinetic.velocity = 0.0;
}

void ScrollableBPMDisplay::commitWheel()
{
    stopTimer();
    if (! wheelActive)
        return;
    wheelActive = false;
    wheelSteps = 0;
    slider.setValue (pendingBpm, juce::sendNotificationSync);
    repaint();
}

void ScrollableBPMDisplay::mouseDown (const juce::MouseEvent& e)
{
    commitWheel();
    pendingBpm = slider.getValue();
    kinetic.stopTimer();
    kinetic.position = pendingBpm;
    kinetic.dragStartValue = pendingBpm;
    kinetic.flinging = false;
    kinetic.dragStartY = e.y;
    kinetic.clearSamples();
    kinetic.addSample (e.y);
}

void ScrollableBPMDisplay::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
    {
        dragging = true;
        repaint();
    }
    kinetic.addSample (e.y);
    const double v = juce::jlimit ((double) minBpm, (double) maxBpm,
                                   (kinetic.dragStartY - e.y) * bpmPerPixel + kinetic.dragStartValue);
    kinetic.position = v;
    pendingBpm = std::round (v);
    repaint();
}

void ScrollableBPMDisplay::mouseUp (const juce::MouseEvent&)
{
    if (dragging)
    {
        dragging = false;
        repaint();
    }
    slider.setValue (pendingBpm, juce::sendNotificationSync);

    double velocity = 0.0;
    const int count = kinetic.sampleCount;
    if (count >= 2)
    {
        const auto& last = kinetic.samples[(size_t) count - 1];
        int earliest = count - 1;
        for (int i = count - 1; i >= 0; --i)
        {
            if (last.timeMs - kinetic.samples[(size_t) i].timeMs > 100)
                break;
            earliest = i;
        }
        const auto dt = (double) (last.timeMs - kinetic.samples[(size_t) earliest].timeMs);
        if (earliest != count - 1 && dt >= 1.0)
            velocity = (kinetic.samples[(size_t) earliest].y - last.y) / dt * KineticScrollHelper::tickMs * bpmPerPixel;
    }

    if (std::abs (velocity) >= KineticScrollHelper::stopVelocity)
    {
        kinetic.velocity = juce::jlimit (-20.0, 20.0, velocity);
        kinetic.flinging = true;
        kinetic.lastReported = std::round (kinetic.position);
        kinetic.startTimer (KineticScrollHelper::tickMs);
    }
}

void ScrollableBPMDisplay::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.isInertial)
        return;
    stopFling();
    if (! wheelActive)
    {
        pendingBpm = slider.getValue();
        wheelSteps = 0;
        wheelActive = true;
    }
    const double step = wheel.deltaY > 0.0f ? 1.0 : (wheel.deltaY < 0.0f ? -1.0 : 0.0);
    pendingBpm = juce::jlimit ((double) minBpm, (double) maxBpm, pendingBpm + step);
    if (step != 0.0)
        ++wheelSteps;
    repaint();
    startTimer (wheelCommitMs);
}

void ScrollableBPMDisplay::mouseDoubleClick (const juce::MouseEvent&)
{
    stopTimer();
    wheelActive = false;
    wheelSteps = 0;
    stopFling();
    slider.setValue (defaultBpm, juce::sendNotificationSync);
}

void ScrollableBPMDisplay::timerCallback()
{
    commitWheel();
}

void ScrollableBPMDisplay::setBpm (int bpm)
{
    stopTimer();
    wheelActive = false;
    wheelSteps = 0;
    slider.setValue (bpm, juce::dontSendNotification);
    repaint();
}
