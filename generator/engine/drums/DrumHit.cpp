#include "generator/engine/drums/DrumHit.h"

void sortHarmonicTriggers (HarmonicTriggerEvent* events, int count)
{
    // Insertion sort: stable, at most 96 entries.
    for (int i = 1; i < count; ++i)
    {
        const auto e = events[i];
        int j = i - 1;

        while (j >= 0 && (events[j].sampleOffset > e.sampleOffset
                          || (events[j].sampleOffset == e.sampleOffset && events[j].velocity < e.velocity)))
        {
            events[j + 1] = events[j];
            --j;
        }

        events[j + 1] = e;
    }
}
