#include "generator/engine/drums/LinearDrummer.h"

#include <algorithm>

namespace
{
inline bool isChannel (int c) noexcept { return c >= 0 && c < LinearDrummer::kNumChannels; }
} // namespace

void LinearDrummer::resetWindows() noexcept
{
    for (auto& w : window)
        w = Window();
}

std::int64_t LinearDrummer::windowLength (double bpm) const noexcept
{
    if (grid == 5)
        return kFixedWindowSamples;

    static const double beats[5] = { 1.0 / 16.0, 1.0 / 8.0, 1.0 / 4.0, 1.0 / 2.0, 1.0 };
    const double g = (grid >= 0 && grid < 5) ? beats[grid] : beats[2];
    const double tempo = bpm <= 0.0 ? 120.0 : bpm;
    return (std::int64_t) (60.0 / tempo * g * sampleRate);
}

bool LinearDrummer::blocked (const DrumHit& hit, std::int64_t t) const noexcept
{
    if (! isChannel (hit.channel))
        return false;

    const auto& w = window[hit.channel];
    return w.active && w.start <= t && t < w.end;
}

void LinearDrummer::process (DrumHit* hits, int count, std::int64_t blockStart, double bpm) noexcept
{
    count = std::min (count, kMaxHits);

    if (count <= 0)
        return;

    for (auto& w : window)
        if (w.active && blockStart >= w.end)
            w.active = false;

    // Insertion sort by sample offset; ties keep list order.
    for (int i = 0; i < count; ++i)
    {
        int j = i - 1;

        while (j >= 0 && hits[order[j]].sampleOffset > hits[i].sampleOffset)
        {
            order[j + 1] = order[j];
            --j;
        }

        order[j + 1] = i;
    }

    const std::int64_t w = windowLength (bpm);

    for (int oi = 0; oi < count; ++oi)
    {
        auto& h = hits[order[oi]];

        if (h.dropped != 0)
            continue;

        const std::int64_t t = blockStart + h.sampleOffset;

        if (blocked (h, t))
        {
            h.dropped = 1;
            continue;
        }

        int groupSize = 0;
        group[groupSize++] = order[oi];

        for (int oj = oi + 1; oj < count; ++oj)
        {
            auto& other = hits[order[oj]];

            if ((std::int64_t) other.sampleOffset - (std::int64_t) h.sampleOffset > kGroupSpanSamples)
                break;

            if (other.dropped != 0)
                continue;

            if (blocked (other, blockStart + other.sampleOffset))
            {
                other.dropped = 1;
                continue;
            }

            group[groupSize++] = order[oj];
        }

        if (groupSize > 1)
        {
            int best = -1;

            for (int g = 0; g < groupSize; ++g)
            {
                const int c = hits[group[g]].channel;

                if (isChannel (c) && (best < 0 || priority[c] < best))
                    best = priority[c];
            }

            for (int g = 0; g < groupSize; ++g)
            {
                const int c = hits[group[g]].channel;

                if (isChannel (c) && priority[c] > best)
                    hits[group[g]].dropped = 1;
            }
        }

        if (h.dropped != 0 || ! isChannel (h.channel))
            continue;

        const int c = h.channel;

        for (int k = 0; k < kNumChannels; ++k)
        {
            if (priority[k] <= priority[c])
                continue;

            auto& win = window[k];

            if (win.active && win.end > t)
            {
                if (t + w > win.end)
                {
                    win.end = t + w;
                    win.winner = c;
                }
            }
            else
            {
                win.start = t;
                win.end = t + w;
                win.active = true;
                win.winner = c;
            }
        }
    }
}
