#include "generator/editor/KineticScrollHelper.h"

#include "foundation/animation/WidgetClock.h"

#include <cmath>

void KineticScrollHelper::addSample (int y)
{
    if (sampleCount == maxSamples)
    {
        for (int i = 1; i < maxSamples; ++i)
            samples[(size_t) i - 1] = samples[(size_t) i];
        --sampleCount;
    }
    samples[(size_t) sampleCount++] = { y, (std::int64_t) TessarinKovo::WidgetClock::now() };
}

void KineticScrollHelper::timerCallback()
{
    position = juce::jlimit (minValue, maxValue, position + velocity);
    velocity *= decay;

    const double rounded = std::round (position);
    if (rounded != lastReported)
    {
        lastReported = rounded;
        if (onValue)
            onValue (rounded);
    }

    if (std::abs (velocity) < stopVelocity)
    {
        if (onValue)
            onValue (std::round (position));
        stopTimer();
        flinging = false;
        velocity = 0.0;
    }
}
