#include "generator/engine/timing/ChannelClock.h"

#include "generator/engine/timing/ClockRatioTable.h"

#include <algorithm>
#include <cmath>

void ChannelClock::setRatioIndex (int i)
{
    ratioIndex = clockRatioIndexClamp (i);
}

float ChannelClock::tempoMultiplier() const
{
    const float f = clockRatioFactor (ratioIndex);
    return isDividingClockRatio (ratioIndex) ? 1.0f / f : f;
}

float clampSwing (float swing)
{
    return std::clamp (swing, -99.0f, 99.0f);
}

double applySwing (const ChannelClock& clock, double ppq, float tempoMultiplier)
{
    if (std::abs (clock.swing) < 0.01f || ppq < 0.0)
        return ppq;
    const double length = (tempoMultiplier > 0.0f ? (double) tempoMultiplier : 1.0) * clock.swingStepBeats;
    if (length <= 0.0)
        return ppq;
    const auto k = (long long) std::floor (ppq / length + 0.001);
    const bool evenSegment = (k % 2) == 0;
    const bool acts = clock.swing >= 0.0f ? evenSegment : ! evenSegment;
    if (! acts)
        return ppq;
    return ppq + std::abs ((double) clock.swing) / 100.0 * length / 2.0;
}

double swingGridStepBeats (int gridIndex)
{
    static constexpr double steps[6] = { 1.0 / 12.0, 1.0 / 8.0, 1.0 / 6.0, 1.0 / 4.0, 1.0 / 3.0, 1.0 / 2.0 };
    return steps[std::clamp (gridIndex, 0, 5)];
}

int earlyShiftTicks (int k)
{
    return 945 - 15 * std::clamp (k, 0, kShiftTableSize - 1);
}

int lateShiftTicks (int k)
{
    return 15 * (std::clamp (k, 0, kShiftTableSize - 1) + 1);
}

double earlyShiftTicksForShift (float shift)
{
    if (! (shift < 62.95f))
        return 0.0;
    const float v = std::clamp (shift, 0.0f, 62.0f);
    const int k = (int) v;
    const double frac = (double) v - k;
    if (frac < 0.001 || k >= 62)
        return earlyShiftTicks (k);
    return earlyShiftTicks (k) + (earlyShiftTicks (k + 1) - earlyShiftTicks (k)) * frac;
}

double lateShiftTicksForShift (float shift)
{
    const float s = std::clamp (shift, 0.0f, 126.0f);
    if (std::abs (s - kNoShift) < 0.05f || s < kNoShift)
        return 0.0;
    // Below 64 the table has no entry; the delay rises from 0 at 63 to the first entry at 64.
    if (s < 64.0f)
        return 15.0 * ((double) s - (double) kNoShift);
    const int k = std::clamp ((int) s - 64, 0, kShiftTableSize - 1);
    const double frac = (double) s - std::floor ((double) s);
    if (frac < 0.001 || k >= 62)
        return lateShiftTicks (k);
    return lateShiftTicks (k) + (lateShiftTicks (k + 1) - lateShiftTicks (k)) * frac;
}

StepTiming stepTime (const ChannelClock& clock, TransportPosition transport, double sampleRate, int sampleCount)
{
    StepTiming t;
    const auto scaled = clockRatioScale (transport, clock.ratioIndex);
    t.scaledPpq = scaled.ppq;
    t.scaledBpm = scaled.bpm;
    t.playing = scaled.playing;
    t.spare = scaled.spare;

    TransportPosition bar = transport;
    bar.ppq = 4.0;
    t.barLengthScaled = clockRatioScale (bar, clock.ratioIndex).ppq;

    double p = applySwing (clock, t.scaledPpq, clock.tempoMultiplier());
    p += earlyShiftTicksForShift (clock.shift) / (double) kTicksPerBeat;
    t.position = p;

    if (p < 0.0 && t.scaledBpm > 0.0 && sampleRate > 0.0)
    {
        const double b = t.scaledBpm / (sampleRate * 60.0);
        const int n = (int) std::min ((double) sampleCount, std::ceil (-p / b));
        t.skipSamples = n;
        p += n * b;
    }
    t.startPosition = p;
    return t;
}
