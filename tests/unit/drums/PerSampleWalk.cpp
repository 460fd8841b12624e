#include "PerSampleWalk.h"

#include "generator/engine/MinimalStandardRandom.h"

#include <algorithm>
#include <cmath>

namespace drums_test
{
namespace
{
std::uint8_t stepAt (double position)
{
    const double f = std::floor (position * 4.0);

    if (f >= 0.0 && f < 9.0e15)
        return (std::uint8_t) ((std::int64_t) f & 31);

    if (std::isfinite (f))
        return (std::uint8_t) (f - 32.0 * std::floor (f / 32.0));

    return 0;
}

template <typename Evaluate>
int walkRange (double sampleRate, std::uint8_t& storedStep, DrumMapHit* out, int capacity, int sampleCount,
               double ppq, double bpm, bool playing, Evaluate&& evaluate)
{
    if (! playing || bpm <= 0.0 || sampleRate <= 0.0)
        return 0;

    const double b = bpm / (sampleRate * 60.0);

    if ((ppq < 0.0 && sampleCount * b + ppq < 0.0) || sampleCount < 1)
        return 0;

    const double start = ppq >= 0.0 ? ppq : 0.0;
    int count = 0;

    for (int i = 0; i < sampleCount; ++i)
    {
        const double position = (double) i * b + start;
        const auto step = stepAt (position);

        if (step == storedStep)
            continue;

        storedStep = step;
        std::uint8_t hits[3];
        const int n = evaluate (step, hits);

        for (int k = 0; k < n; ++k)
        {
            if (out != nullptr && count < capacity)
            {
                out[count].offset = (std::uint32_t) i;
                out[count].instrument = hits[k];
                ++count;
            }
        }
    }

    return count;
}

int evaluateHardwareStep (DrumMapEngine::Hardware& h, std::uint8_t step, std::uint8_t* hitInstruments)
{
    if (step == 0)
    {
        const std::uint32_t r = h.chaos >> 2;

        for (int k = 0; k < 3; ++k)
        {
            if (r != 0)
            {
                h.seed = MinimalStandardRandom::step (h.seed);
                h.perturbation[k] = (std::uint8_t) ((((h.seed >> 8) & 255u) * r) >> 8);
            }
            else
            {
                h.perturbation[k] = 0;
            }
        }
    }

    int n = 0;

    for (std::uint8_t k = 0; k < 3; ++k)
    {
        const std::uint32_t level = DrumMapEngine::readDrumMap (step, k, h.mapX, h.mapY);
        const std::uint32_t p = h.perturbation[k];
        const std::uint32_t perturbed = level < 255u - p ? level + p : 255u;
        const std::uint32_t threshold = 255u - h.density[k];

        if (perturbed > threshold)
        {
            h.hitKind[k] = level > threshold ? 1 : 2;
            hitInstruments[n++] = k;
        }
        else
        {
            h.hitKind[k] = 0;
        }
    }

    return n;
}

int evaluateOwnStep (DrumMapEngine::Own& o, std::uint8_t step, std::uint8_t* hitInstruments)
{
    int n = 0;

    for (std::uint8_t k = 0; k < 3; ++k)
    {
        const std::int64_t level = DrumMapEngine::readDrumMap (step, k, o.mapX, o.mapY);
        std::int64_t jittered = level;

        if (o.chaos != 0)
        {
            const std::int64_t c = o.chaos;
            o.seed = MinimalStandardRandom::step (o.seed);
            jittered = std::clamp<std::int64_t> ((std::int64_t) (o.seed % (std::uint32_t) (2 * c + 1)) - c + level, 0, 255);
        }

        const std::int64_t threshold = 255 - o.density[k];

        if (jittered > threshold)
        {
            o.hitKind[k] = level > threshold ? 1 : 2;
            hitInstruments[n++] = k;
        }
        else
        {
            o.hitKind[k] = 0;
        }
    }

    return n;
}

std::int64_t floorCount (double v)
{
    const double f = std::floor (v);

    if (! (f > -9.0e18))
        return INT64_MIN / 2;

    if (! (f < 9.0e18))
        return INT64_MAX / 2;

    return (std::int64_t) f;
}
} // namespace

int perSampleDrumMap (DrumMapEngine& e, DrumMapHit* out, int capacity, int sampleCount, double ppq, double bpm, bool playing)
{
    const bool hardwareReports = e.chaosType == DrumMapEngine::kHardwareChaos;
    const int hardwareCount = walkRange (e.hardware.sampleRate, e.hardware.step, hardwareReports ? out : nullptr, capacity,
                                         sampleCount, ppq, bpm, playing,
                                         [&] (std::uint8_t step, std::uint8_t* hits) { return evaluateHardwareStep (e.hardware, step, hits); });
    const int ownCount = walkRange (e.own.sampleRate, e.own.step, hardwareReports ? nullptr : out, capacity, sampleCount, ppq,
                                    bpm, playing, [&] (std::uint8_t step, std::uint8_t* hits) { return evaluateOwnStep (e.own, step, hits); });
    return hardwareReports ? hardwareCount : ownCount;
}

int perSampleEuclidean (EuclideanGenerator& g, int c, int* out, int capacity, int n, double ppq, double bpm, bool playing,
                        int R, double barLength)
{
    auto* channels = g.channels;

    if (c >= 0 && c < EuclideanGenerator::kNumChannels)
        channels[c].lastResetSample = -1;

    const double sampleRate = g.getSampleRate();

    if (! playing || bpm <= 0.0 || sampleRate <= 0.0 || c < 0 || c >= EuclideanGenerator::kNumChannels)
        return 0;

    auto& ch = channels[c];

    if (ch.dirty)
        g.rebuildPattern (c);

    if (ch.resetBars != -1)
        ch.pendingResetBars = (R == ch.resetBars) ? -1 : R;
    else
        ch.resetBars = R;

    const double b = bpm / (sampleRate * 60.0);

    if ((ppq < 0.0 && n * b + ppq < 0.0) || n < 1)
        return 0;

    const double startPosition = ppq >= 0.0 ? ppq : 0.0;
    int count = 0;

    for (int i = 0; i < n; ++i)
    {
        const double position = (double) i * b + startPosition;

        if (barLength > 0.0)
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

        if (ch.resetBars >= 1 && barLength > 0.0)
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
                    g.rebuildPattern (c);

                if (step < ch.steps && ch.pattern[step] == 1 && count < capacity && out != nullptr)
                    out[count++] = i;
            }

            ch.lastStep = step;
        }
    }

    return count;
}
} // namespace drums_test
