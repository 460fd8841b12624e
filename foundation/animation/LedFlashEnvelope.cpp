#include "foundation/animation/LedFlashEnvelope.h"
#include <algorithm>
#include <cmath>

double LedFlashEnvelope::periodForTempo (double bpm)
{
    const double p = bpm > 0.0 ? 15000.0 / bpm : 100.0;
    return std::max (p, 100.0);
}

void LedFlashEnvelope::start (double bpm, double now)
{
    periodMs = periodForTempo (bpm);
    holdMs = periodMs * 3.0 / 5.0;
    level = 1.0f;
    startTime = now;
}

bool LedFlashEnvelope::advanceFading (double now)
{
    const double t = now - startTime;
    if (t < holdMs)
        level = 1.0f;
    else
    {
        level = std::pow (0.78f, (float) ((t - holdMs) / 16.0));
        if (level < 0.01f)
            level = 0.0f;
    }
    return level > 0.0f;
}

bool LedFlashEnvelope::advanceSolid (double now)
{
    if (now - startTime < periodMs)
    {
        level = 1.0f;
        return true;
    }
    level = 0.0f;
    return false;
}
