#include "foundation/animation/FlashPulse.h"
#include "foundation/animation/WidgetClock.h"
#include <cmath>

namespace TessarinKovo
{
FlashPulse::~FlashPulse()
{
    stopTimer();
    onUpdate = nullptr;
}

void FlashPulse::start()
{
    active = true;
    level = 0.0f;
    startTime = WidgetClock::now();
    startTimer (16);
    if (onUpdate)
        onUpdate();
}

void FlashPulse::stop()
{
    stopTimer();
    active = false;
    level = 1.0f;
}

float FlashPulse::levelAt (double elapsedMs)
{
    const double p = std::fmod (elapsedMs, blinkMs);
    if (p < darkMs)
        return 0.0f;
    const float full = 1.0f - std::pow (0.78f, 3.125f);
    const float v = (1.0f - std::pow (0.78f, (float) ((p - darkMs) / 16.0))) / full;
    return juce::jlimit (0.0f, 1.0f, v);
}

void FlashPulse::timerCallback()
{
    const double t = WidgetClock::now() - startTime;
    if (t >= durationMs)
    {
        stopTimer();
        level = 1.0f;
        active = false;
    }
    else
    {
        level = levelAt (t);
    }
    if (onUpdate)
        onUpdate();
}
} // namespace TessarinKovo
