#include "generator/tabs/xy/FramePacer.h"

#include <algorithm>

bool FramePacer::frameDue (double nowMs)
{
    if (! started)
    {
        started = true;
        nextDueMs = nowMs + periodMs;
        return true;
    }

    if (nowMs + earlyMs < nextDueMs)
        return false;

    nextDueMs += periodMs;
    // After a stall the grid starts again from now instead of drawing the missed frames in a burst.
    if (nextDueMs + earlyMs <= nowMs)
        nextDueMs = nowMs + periodMs;
    return true;
}

void FramePacer::setFramesPerSecond (double rate)
{
    const auto newPeriod = 1000.0 / std::clamp (rate, 1.0, maxFramesPerSecond);
    if (started)
        nextDueMs += newPeriod - periodMs;
    periodMs = newPeriod;
}
