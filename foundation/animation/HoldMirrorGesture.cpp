#include "foundation/animation/HoldMirrorGesture.h"

namespace TessarinKovo
{
HoldMirrorGesture::HoldMirrorGesture()
{
    pulse.onUpdate = [this]
    {
        if (onFlash)
            onFlash();
    };
}

HoldMirrorGesture::~HoldMirrorGesture()
{
    stopTimer();
    pulse.stopTimer();
    pulse.onUpdate = nullptr;
    onHold = nullptr;
    onFlash = nullptr;
}

void HoldMirrorGesture::restart (bool armHold)
{
    stopTimer();
    fired = false;
    pulse.stop();
    armed = false;
    if (armHold)
    {
        armed = true;
        startTimer (holdMs);
    }
}

void HoldMirrorGesture::cancel()
{
    stopTimer();
    armed = false;
}

void HoldMirrorGesture::timerCallback()
{
    stopTimer();
    fired = true;
    juce::WeakReference<HoldMirrorGesture> alive (this);
    auto action = onHold;
    if (action)
        action();
    // The hold action may have deleted the widget that owns this gesture.
    if (alive == nullptr)
        return;
    pulse.start();
}
} // namespace TessarinKovo
