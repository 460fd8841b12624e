#include "generator/engine/timing/InternalClock.h"

#include <algorithm>

void InternalClock::setBpm (double newBpm)
{
    bpm.exchange (std::clamp (newBpm, 40.0, 240.0));
}

void InternalClock::setRunning (bool shouldRun)
{
    running.exchange (shouldRun);
}

void InternalClock::setSampleRate (double rate)
{
    sampleRate = rate;
}

void InternalClock::advance (int numSamples)
{
    const bool runs = running.load();
    if (runs && ! wasRunning)
        position = 0.0;
    wasRunning = runs;
    if (runs && sampleRate > 0.0)
        position += (double) numSamples / (60.0 / bpm.load() * sampleRate);
}

InternalClock::Reading InternalClock::read() const
{
    return { position, bpm.load(), wasRunning };
}
