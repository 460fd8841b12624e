#include "generator/engine/euclidean/EuclideanGenerator.h"

#include "generator/engine/FirstSampleWhere.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
// Floors a non-negative position measure to an integer count; huge values saturate.
inline std::int64_t floorCount (double v) noexcept
{
    const double f = std::floor (v);

    if (! (f > -9.0e18))
        return INT64_MIN / 2;

    if (! (f < 9.0e18))
        return INT64_MAX / 2;

    return (std::int64_t) f;
}

inline std::uint8_t toByte (float v) noexcept
{
    // Truncated and taken as a byte, as the refresh reads the raw values.
    if (! std::isfinite (v))
        return 0;

    return (std::uint8_t) (std::int64_t) v;
}
} // namespace

void makeEuclideanPattern (std::uint8_t* pattern, int length, std::uint8_t steps, std::uint8_t pulses)
{
    std::fill (pattern, pattern + std::max (0, length), (std::uint8_t) 0);

    if (steps == 0 || pulses == 0)
        return;

    const int n = std::min<int> (steps, length);

    if (pulses >= steps)
    {
        std::fill (pattern, pattern + n, (std::uint8_t) 1);
        return;
    }

    int acc = steps - pulses;

    for (int i = 0; i < n; ++i)
    {
        acc += pulses;
        pattern[i] = acc >= steps ? 1 : 0;

        if (acc >= steps)
            acc -= steps;
    }
}

void rotateEuclideanPattern (std::uint8_t* pattern, int length, std::uint8_t start, std::uint8_t steps)
{
    if (steps == 0 || start < 2 || steps > length)
        return;

    const int r = (start - 1) % steps;

    if (r == 0)
        return;

    std::uint8_t rotated[256];

    for (int i = 0; i < steps; ++i)
        rotated[(i + r) % steps] = pattern[i];

    std::copy (rotated, rotated + steps, pattern);
}

int euclideanResetBars (int index)
{
    static const int bars[8] = { 0, 1, 2, 4, 8, 16, 32, 64 };
    return (index >= 0 && index < 8) ? bars[index] : 0;
}

void EuclideanGenerator::rebuildPattern (int c) noexcept
{
    if (c < 0 || c >= kNumChannels)
        return;

    auto& ch = channels[c];
    makeEuclideanPattern (ch.pattern, (int) std::size (ch.pattern), ch.steps, ch.pulses);

    if (ch.start > 1)
        rotateEuclideanPattern (ch.pattern, (int) std::size (ch.pattern), ch.start, ch.steps);

    ch.dirty = false;
}

void EuclideanGenerator::resetChannel (int c) noexcept
{
    if (c < 0 || c >= kNumChannels)
        return;

    auto& ch = channels[c];
    ch.lastStep = 255;
    ch.cycleCount = -1;
    ch.resetBars = -1;
    ch.pendingResetBars = -1;
    ch.baseBar = 0;
    ch.lastBar = -1;
}

void EuclideanGenerator::applySettings (int c, float stepsValue, float pulsesValue, float startValue) noexcept
{
    if (c < 0 || c >= kNumChannels)
        return;

    auto& ch = channels[c];
    const auto newSteps = std::clamp<std::uint8_t> (toByte (stepsValue), 2, 32);

    if (newSteps != ch.steps)
    {
        ch.steps = newSteps;
        ch.pulses = std::min (ch.pulses, ch.steps);
        ch.start = std::min (ch.start, ch.steps);
        ch.dirty = true;
    }

    const auto newPulses = std::min (ch.steps, toByte (pulsesValue));

    if (newPulses != ch.pulses)
    {
        ch.pulses = newPulses;
        ch.dirty = true;
    }

    auto newStart = std::min (toByte (startValue), ch.steps);

    if (newStart == 0)
        newStart = 1;

    if (newStart != ch.start)
    {
        ch.start = newStart;
        ch.dirty = true;
    }
}

int EuclideanGenerator::process (int c, int* out, int capacity, int n, double ppq, double bpm, bool playing,
                                 int R, double barLength) noexcept
{
    if (c >= 0 && c < kNumChannels)
        channels[c].lastResetSample = -1;

    if (! playing || bpm <= 0.0 || sampleRate <= 0.0 || c < 0 || c >= kNumChannels)
        return 0;

    auto& ch = channels[c];

    if (ch.dirty)
        rebuildPattern (c);

    if (ch.resetBars != -1)
        ch.pendingResetBars = (R == ch.resetBars) ? -1 : R;
    else
        ch.resetBars = R;

    const double b = bpm / (sampleRate * 60.0);

    if ((ppq < 0.0 && n * b + ppq < 0.0) || n < 1)
        return 0;

    const double startPosition = ppq >= 0.0 ? ppq : 0.0;
    const bool bars = barLength > 0.0;
    const auto positionAt = [b, startPosition] (int i) { return (double) i * b + startPosition; };
    int count = 0;

    // One sample's bar, reset-cycle and step bookkeeping; returns its sixteenth within the cycle.
    const auto visit = [&] (int i)
    {
        const double position = positionAt (i);

        if (bars)
        {
            const auto bar = floorCount (position / barLength);

            if (bar > ch.lastBar)
            {
                if (ch.lastBar >= 0 && ch.pendingResetBars >= 0)
                {
                    ch.baseBar = bar;
                    ch.resetBars = ch.pendingResetBars;
                    ch.pendingResetBars = -1;
                    ch.cycleCount = 0;
                    ch.lastStep = 255;
                    ch.lastResetSample = i;
                }

                ch.lastBar = bar;
            }
        }

        double x = std::max (position - (double) ch.baseBar * barLength, 0.0);
        bool restarted = false;

        if (ch.resetBars >= 1 && bars)
        {
            const double period = (double) ch.resetBars * barLength;
            const auto cycle = std::max (floorCount (x / period), ch.cycleCount);

            if (cycle > ch.cycleCount)
            {
                ch.lastStep = 255;
                ch.cycleCount = cycle;
                restarted = true;
            }

            x = std::max (x - (double) cycle * period, 0.0);
        }

        const auto s = floorCount (x * 4.0);

        if (restarted && s == 0)
            ch.lastResetSample = i;

        const auto step = (std::uint8_t) (((s % ch.steps) + ch.steps) % ch.steps);

        if (step != ch.lastStep)
        {
            if (step < 32)
            {
                if (ch.dirty)
                    rebuildPattern (c);

                if (step < ch.steps && ch.pattern[step] == 1 && count < capacity && out != nullptr)
                    out[count++] = i;
            }

            ch.lastStep = step;
        }

        return s;
    };

    // Between the visited samples nothing changes: no new bar, no new cycle, the same sixteenth.
    // With a finite tempo the position never falls as the sample grows, so neither do the bar, the
    // cycle and the sixteenth while the bookkeeping stays as it is, and the search is exact.
    const bool searchable = std::isfinite (b);

    for (int i = 0; i < n;)
    {
        const auto s = visit (i);

        if (! searchable)
        {
            ++i;
            continue;
        }

        const double origin = (double) ch.baseBar * barLength;
        const bool cycles = ch.resetBars >= 1 && bars;
        const double period = cycles ? (double) ch.resetBars * barLength : 0.0;
        const double cycleStart = origin + (cycles ? (double) ch.cycleCount * period : 0.0);
        double target = cycleStart + (double) (s + 1) * 0.25;

        if (bars)
            target = std::min (target, (double) (ch.lastBar + 1) * barLength);

        if (cycles)
            target = std::min (target, origin + (double) (ch.cycleCount + 1) * period);

        i = firstSampleWhere (i, n, firstSampleReaching (target, startPosition, b), [&] (int j)
        {
            const double position = positionAt (j);

            if (bars && floorCount (position / barLength) > ch.lastBar)
                return true;

            double x = std::max (position - origin, 0.0);

            if (cycles)
            {
                if (floorCount (x / period) > ch.cycleCount)
                    return true;

                x = std::max (x - (double) ch.cycleCount * period, 0.0);
            }

            return floorCount (x * 4.0) != s;
        });
    }

    return count;
}
